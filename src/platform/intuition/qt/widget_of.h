// The Qt widget behind a toolkit object, for the programs and tests that
// are about the Qt backend itself (its drawing, its focus chain, real
// events). Everything else goes through the test port, testing.h.
#pragma once

#include "platform/intuition/intuition.h"

class QWidget;

namespace intuition {

// Makes the widgets of the window that `object` lies in first.
QWidget* widget_of(Object* object);

}  // namespace intuition
