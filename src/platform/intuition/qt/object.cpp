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

void Object::build() {
    if (built) {
        return;
    }
    built = true;
    for (Object* child : children) {
        child->build();
    }
    widget = make_widget();
    if (widget == nullptr) {
        return;
    }
    if (disabled) {
        widget->setEnabled(false);
    }
    if (!accessible_name.isEmpty()) {
        widget->setAccessibleName(accessible_name);
    }
}

Object* built(Object* object) {
    Object* root = object;
    while (root->parent != nullptr) {
        root = root->parent;
    }
    root->build();
    return object;
}

void DisposeObject(Object* object) { delete object; }

}  // namespace intuition
