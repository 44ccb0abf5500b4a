// A list view given a list of 100,000 rows, one of them selected, scrolled
// into view and drawn: what the editor does after a change to a long list.
// The whole of it must fit in a frame (16 ms).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <string>

#include "model/model.h"
#include "platform/intuition/intuition.h"
#include "platform/intuition/qt/widget_of.h"

namespace {

constexpr int ROWS = 100000;

struct Fixture {
    intuition::Object* window = nullptr;
    intuition::Object* list_view = nullptr;
};

// The window is built on the first call and shared by later ones. That call must come after main
// has made the QApplication, since Qt widgets cannot exist without one.
Fixture& fixture() {
    static Fixture made = [] {
        Fixture f;
        model_lists_new();
        for (int i = 0; i < ROWS; ++i) {
            index_add(("index-" + std::to_string(i) + ".html").c_str());
        }
        f.list_view = intuition::NewListBrowser(1, {{nullptr, 100}}, false);
        f.window = intuition::NewWindowObject({"List", "", nullptr, nullptr},
                                              intuition::NewLayout({}, {{f.list_view}}));
        intuition::widget_of(f.window)->resize(600, 800);
        intuition::WM_OPEN(f.window);
        // Handles the events left from opening the window, so that they do not fall into the first
        // timed iteration.
        QApplication::processEvents();
        return f;
    }();
    return made;
}

// Follows 50,000 links from the first node; the benchmark calls it before its timed loop, so the
// walk is not measured.
exec::Node* middle_row() {
    exec::Node* node = exec::first_node(model().index_files);
    for (int i = 0; i < ROWS / 2; ++i) {
        node = exec::next_node(node);
    }
    return node;
}

void BM_AttachSelectAndDraw100000Rows(benchmark::State& state) {
    Fixture& f = fixture();
    exec::Node* chosen = middle_row();
    for (auto _ : state) {
        intuition::detach_labels(f.list_view);
        intuition::set_labels(f.list_view, model().index_files);
        int index = intuition::select_node(f.list_view, chosen);
        intuition::make_visible(f.list_view, index);
        // repaint() draws at once, whereas update() would only queue a paint event that nothing in
        // the loop handles.
        intuition::widget_of(f.list_view)->repaint();
    }
    state.counters["rows"] = ROWS;
}
BENCHMARK(BM_AttachSelectAndDraw100000Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Must precede the QApplication, which picks its platform when constructed; the 0 keeps a
    // value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window goes first, because its list view still has the list attached.
    intuition::DisposeObject(fixture().window);
    index_files_free();
    return 0;
}
