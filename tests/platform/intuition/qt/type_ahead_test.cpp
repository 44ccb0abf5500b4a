// Keys typed ahead are handled as if typed slowly: the commands of each
// key run before the next key reaches a widget, however many wait in Qt's
// queue when the loop next looks.
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "gui/event_loop.h"
#include "qt_fixture.h"
#include "real_events.h"

namespace {

using real_events::window_widget;

class TypeAhead : public QtEditorOn {
protected:
    TypeAhead() : QtEditorOn("server 'www' 80\nserver 'mail' 25\n") {}

    // The keys all in the window's queue at once, as a busy machine
    // leaves them, then the loop's passes until they are handled.
    void burst(QWidget* top, std::initializer_list<Qt::Key> keys) {
        for (Qt::Key key : keys) {
            QString text = key == Qt::Key_Tab ? QString() : QString(QChar(key)).toLower();
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QCoreApplication::postEvent(top->windowHandle(),
                                            new QKeyEvent(type, key, Qt::NoModifier, text));
            }
        }
        for (std::size_t i = 0; i < 2 * keys.size() + 2; ++i) {
            // The pass wakes through the message port when nothing else
            // wakes it.
            QTimer::singleShot(0, [] { exec::Signal(loop_state().port_mask); });
            run_pass();
        }
    }
};

// A row taken with Space enables Properties, so that the second Tab after
// it stops there, past New, as it does when typed slowly.
TEST_F(TypeAhead, ATabAfterTakingARowStopsAtTheButtonsItEnabled) {
    QWidget* top = window_widget(WINDOW_MAIN);
    intuition::choose_tab(gadget(GID_TABS), 1);
    real_events::activate(top);
    widget(GID_SERVER_LIST)->setFocus(Qt::TabFocusReason);
    ASSERT_FALSE(enabled(GID_SERVER_PROPS));
    burst(top, {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Tab});
    EXPECT_TRUE(enabled(GID_SERVER_PROPS));
    EXPECT_EQ(QApplication::focusWidget(), widget(GID_SERVER_PROPS));
}

// Keys typed ahead after the one that opens a window go to that window,
// into the field it opens on.
TEST_F(TypeAhead, KeysAfterTheOneThatOpensAWindowGoToThatWindow) {
    QWidget* top = window_widget(WINDOW_MAIN);
    pick_row(GID_SERVER_LIST, 1);
    pass();
    real_events::activate(top);
    widget(GID_SERVER_PROPS)->setFocus(Qt::TabFocusReason);
    burst(top, {Qt::Key_Space, Qt::Key_X, Qt::Key_Y});
    ASSERT_TRUE(window_open(WINDOW_SERVER));
    EXPECT_EQ(text(GID_SRV_NAME), "mailxy");
}

}  // namespace
