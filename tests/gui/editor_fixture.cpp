#include "editor_fixture.h"

#include <QLineEdit>
#include <QTimer>
#include <cstdlib>

#include "platform/dos/dos.h"
#include "platform/intuition/intuition.h"

void EditorTest::SetUp() {
    allocations_before_ = exec::live_allocations();
    setenv("QUILLMARSH_ENV", env_.path().c_str(), 1);
    setenv("QUILLMARSH_ENVARC", envarc_.path().c_str(), 1);
}

void EditorTest::TearDown() {
    if (started_) {
        gui_cleanup();
    }
    exec::fail_allocation(0);
    intuition::fail_new_object(0);
    intuition::fail_window_open(0);
    intuition::fail_open_library(nullptr);
    intuition::fail_get_interface(nullptr);
    intuition::fail_screen(false);
    dos::fail_writes_after(-1);
    EXPECT_EQ(exec::live_allocations(), allocations_before_) << "entries leaked";
    EXPECT_EQ(intuition::live_objects(), 0) << "objects leaked";
    EXPECT_EQ(intuition::open_libraries(), 0) << "libraries left open";
    unsetenv("QUILLMARSH_ENV");
    unsetenv("QUILLMARSH_ENVARC");
}

std::string EditorTest::start(const char* prefs) {
    if (prefs != nullptr) {
        write_file(env_file(), prefs);
    }
    testing::internal::CaptureStdout();
    init_result_ = gui_init();
    started_ = true;
    std::string printed = testing::internal::GetCapturedStdout();
    if (init_result_ == 1) {
        start_loop();
    }
    return printed;
}

void EditorTest::gadget_up(WindowIndex window, GadgetId id) {
    intuition::queue_input(gui().window_objects[window],
                           intuition::WMHI_GADGETUP | static_cast<std::uint32_t>(id));
}

void EditorTest::close_gadget(WindowIndex window) {
    intuition::queue_input(gui().window_objects[window], intuition::WMHI_CLOSEWINDOW);
}

void EditorTest::pass_within(int milliseconds) {
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { exec::Signal(exec::SIGBREAKF_CTRL_C); });
    guard.start(milliseconds);
    run_pass();
}

std::vector<std::string> EditorTest::rows(GadgetId list_view) {
    QAbstractItemModel* model = static_cast<QTreeView*>(widget(list_view))->model();
    std::vector<std::string> shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        std::string line;
        for (int column = 0; column < model->columnCount(); ++column) {
            line += (column > 0 ? "|" : "") +
                    model->index(row, column).data().toString().toLatin1().toStdString();
        }
        shown.push_back(line);
    }
    return shown;
}

void EditorTest::pick_row(GadgetId list_view, int row) {
    QTreeView* view = static_cast<QTreeView*>(widget(list_view));
    view->selectionModel()->setCurrentIndex(
        view->model()->index(row, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void EditorTest::type_text(GadgetId field, const std::string& text) {
    static_cast<QLineEdit*>(widget(field))->setText(QString::fromLatin1(text.c_str()));
}

std::string EditorTest::text(GadgetId field) {
    return static_cast<QLineEdit*>(widget(field))->text().toLatin1().toStdString();
}

bool EditorTest::window_open(WindowIndex window) {
    return intuition::widget_of(gui().window_objects[window])->isVisible();
}
