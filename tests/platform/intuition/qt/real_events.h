// Real key and mouse events on the editor's Qt widgets, as a person gives
// them, and the loop run until what they queued is handled.
#pragma once

#include <QWidget>

#include "gui/gui_state.h"

namespace real_events {

// The top-level widget of a window.
QWidget* window_widget(WindowIndex window);
// Whether the window `top` itself has the keyboard: Qt counts a window
// active also while one of its dialogs has it.
bool has_keyboard(QWidget* top);
// Waits until `top` has the keyboard; whether it came within a second.
bool wait_for_keyboard(QWidget* top);
// Makes the window the active one, as a click on its frame does.
void activate(QWidget* top);
// The widget that takes keys in the active window `top`.
QWidget* key_target(QWidget* top);

void click(QWidget* widget);
void click_row(QWidget* list_view, int row);
void click_tab(QWidget* tab_widget, int tab);
// A key with modifiers to the focused widget of `top` (activated first).
void key(QWidget* top, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void type(QWidget* field, const char* text);

// Runs Qt's events for `milliseconds` (a shortcut presses its button after
// 100 ms), then one pass of the loop over what they queued.
void settle(int milliseconds = 0);
// Settles until the loop quits; false when it did not within `passes`.
bool settle_until_quit(int passes = 40);

}  // namespace real_events
