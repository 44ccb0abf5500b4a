/*
 * Sends mouse and key events through QTest and steps the editor's loop to handle them. The clicks
 * and key() go through activate() first. type() does not, so its field needs the focus already.
 * What the events queue for the editor waits until settle() runs a pass.
 */
#include "real_events.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "gui/event_loop.h"
#include "gui/window_protocol.h"
#include "platform/intuition/qt/widget_of.h"

namespace real_events {

QWidget* window_widget(WindowIndex window) { return intuition::widget_of(window_object(window)); }

bool has_keyboard(QWidget* top) { return QGuiApplication::focusWindow() == top->windowHandle(); }

bool wait_for_keyboard(QWidget* top) {
    return QTest::qWaitFor([top] { return has_keyboard(top); }, 1000);
}

void activate(QWidget* top) {
    if (!has_keyboard(top)) {
        // A timeout is dropped here, so callers send their event even when the keyboard never
        // came.
        top->activateWindow();
        (void)wait_for_keyboard(top);
    }
}

QWidget* key_target(QWidget* top) {
    QWidget* focused = QApplication::focusWidget();
    // The focus widget is the application's, so it may be null or sit in another window or a
    // dialog; keys then go to `top` itself.
    return focused != nullptr && focused->window() == top ? focused : top;
}

void click(QWidget* widget) {
    activate(widget->window());
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
}

void click_row(QWidget* list_view, int row) {
    QAbstractItemView* view = static_cast<QAbstractItemView*>(list_view);
    activate(view->window());
    QRect place = view->visualRect(view->model()->index(row, 0));
    // visualRect() answers in viewport coordinates, so the click goes to the viewport, not to the
    // view around it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

void click_tab(QWidget* tab_widget, int tab) {
    QTabBar* bar = static_cast<QTabWidget*>(tab_widget)->tabBar();
    activate(bar->window());
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
}

void key(QWidget* top, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    activate(top);
    QTest::keyClick(key_target(top), key, modifiers);
}

void type(QWidget* field, const char* text) {
    // Selects the old text, so that the first character typed replaces it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QString::fromLatin1(text));
}

void settle(int milliseconds) {
    // The pass wakes through the message port's signal, which no window
    // drains, when nothing was queued.
    QTest::qWait(milliseconds);
    QTimer::singleShot(0, [] { exec::Signal(loop_state().port_mask); });
    run_pass();
}

bool settle_until_quit(int passes) {
    for (int i = 0; i < passes && !loop_state().quit; ++i) {
        // 120 ms outlasts the 100 ms of a shortcut's button; 40 passes wait at least 4.8 seconds.
        settle(120);
    }
    return loop_state().quit;
}

}  // namespace real_events
