#include "platform/intuition/qt/objects.h"

namespace intuition {

Object::~Object() {
    for (const QMetaObject::Connection& connection : connections) {
        QObject::disconnect(connection);
    }
    for (Object* child : children) {
        delete child;
    }
    // A widget in a layout goes with the widget it lies in.
    if (widget != nullptr && widget->parentWidget() == nullptr) {
        delete widget;
    }
}

void DisposeObject(Object* object) { delete object; }

}  // namespace intuition
