// The Qt backend's event pump for exec's Wait (exec::EventPump).
#pragma once

namespace intuition {

// Runs Qt's events until one arrives or `wake` becomes readable; without a
// Qt application, waits for `wake` alone.
void pump_qt_events(int wake);

}  // namespace intuition
