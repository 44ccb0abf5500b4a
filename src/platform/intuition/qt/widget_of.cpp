/*
 * Calls built() on the object before reading its widget pointer.
 */
#include "platform/intuition/qt/widget_of.h"

#include "platform/intuition/qt/objects.h"

namespace intuition {

QWidget* widget_of(Object* object) { return built(object)->widget; }

}  // namespace intuition
