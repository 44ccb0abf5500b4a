// Windows destroyed from outside the program: a tool that destroys the X
// window of a top-level widget without asking its window manager leaves Qt
// a widget that shows nothing and cannot be shown again.
#pragma once

#include <functional>

class QWidget;

namespace intuition {

// When the native window of the top-level `window` is destroyed by someone
// else, the widget lets go of it (so that showing it again makes a new one)
// and `lost` runs, once the event that told it is handled.
void watch_outside_close(QWidget* window, std::function<void()> lost);

// `window` is going: it is watched no more.
void forget_outside_close(QWidget* window);

}  // namespace intuition
