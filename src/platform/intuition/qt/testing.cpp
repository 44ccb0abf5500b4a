#include "platform/intuition/testing.h"

#include "platform/intuition/qt/objects.h"

namespace intuition {

QWidget* widget_of(Object* object) { return object->widget; }

void queue_input(Object* window_object, std::uint32_t event) {
    static_cast<WindowObject*>(window_object)->input.queue(event);
}

}  // namespace intuition
