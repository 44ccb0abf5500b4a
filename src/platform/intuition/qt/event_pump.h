// The Qt backend's event pump for exec's Wait (exec::EventPump).
#pragma once

class QWindow;

namespace intuition {

// `window` has just been opened to take the keyboard: keys that reach the
// program before the window system gives it the keyboard (typed ahead, on a
// busy machine or a slow link) go to it, in their order.
void give_typed_keys_to(QWindow* window);

// Runs Qt's events until one arrives or `wake` becomes readable; without a
// Qt application, waits for `wake` alone.
void pump_qt_events(int wake);

}  // namespace intuition
