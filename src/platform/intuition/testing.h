// What the tests of the windows need beyond the toolkit's interface: the
// widget behind an object, and input queued as if the user had given it.
#pragma once

#include <cstdint>

#include "platform/intuition/intuition.h"

class QWidget;

namespace intuition {

QWidget* widget_of(Object* object);

// Queues `event` (a class with a gadget ID) in the window object's input.
void queue_input(Object* window_object, std::uint32_t event);

}  // namespace intuition
