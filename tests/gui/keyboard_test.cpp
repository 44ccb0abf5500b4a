// The keyboard: Tab reaches every control in reading order.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>

#include "editor_fixture.h"

namespace {

class Keyboard : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        start();
        ASSERT_TRUE(started_well());
    }

    // What Tab reaches from the first control, each named by its text, its
    // accessible name or its kind, until it comes back.
    std::vector<std::string> tab_chain(QWidget* window) {
        std::vector<std::string> chain;
        QWidget* first = nullptr;
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
            // A spin box's editor and a tab widget stand in for them.
            if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) ||
                w->focusProxy() != nullptr ||
                qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr) {
                continue;
            }
            if (first == nullptr) {
                first = w;
            }
            std::string name = w->accessibleName().toStdString();
            if (QAbstractButton* b = qobject_cast<QAbstractButton*>(w)) {
                name = b->text().toStdString();
            }
            chain.push_back(name.empty() ? w->metaObject()->className() : name);
        }
        return chain;
    }
};

TEST_F(Keyboard, PrintChains) {
    for (int w = 0; w < WINDOW_COUNT; ++w) {
        QWidget* window = intuition::widget_of(gui().window_objects[w]);
        window->show();
        for (const std::string& name : tab_chain(window)) {
            std::printf("%d %s\n", w, name.c_str());
        }
    }
}

}  // namespace
