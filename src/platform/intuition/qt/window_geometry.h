// Where a window opens and how large: within the available area of its
// screen, frame included, whatever its contents, the scale and the font.
#pragma once

#include <QSize>

class QWidget;

namespace intuition {

// Gives the top-level `window` the size `wanted`, made wide enough for its
// title and bounded by the room the screen leaves it with its frame, and
// centres it over the window it is a dialog of (transient for), else in
// that room, within the room either way.
void fit_to_screen(QWidget* window, QSize wanted);

// Gives `window` the size `size` bounded by the room the screen leaves it,
// and centres it as fit_to_screen does.
void centre_on_screen(QWidget* window, QSize size);

// Whether `a` and `b` are one size as the window system gives it back: at a
// scale that is no whole number, a logical size read back after the window
// system placed the window can be a pixel off the one asked for.
bool same_size(QSize a, QSize b);

// Whether the window manager has told the frame of `window` yet.
bool frame_known(const QWidget* window);

}  // namespace intuition
