/*
 * Keeps the object tree and takes it down: disposing of an object deletes its whole subtree, and
 * set_window passes the holder down to each descendant.
 */
#include "platform/intuition/objects.h"

namespace intuition {

namespace {
long objects_until_failure = 0;
long live = 0;
}  // namespace

// After fail_new_object(2) the first call passes and the second fails; the count then rests at 0,
// which is off.
bool object_may_be_made() { return !(objects_until_failure > 0 && --objects_until_failure == 0); }

Object::Object() { ++live; }

Object::~Object() {
    // Cut before the children and the widget go, so that no signal they send on the way reaches
    // this object.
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
    --live;
}

void Object::adopt(Object* child) {
    child->parent = this;
    children.push_back(child);
}

void Object::set_window(WindowObject* holder) {
    window = holder;
    for (Object* child : children) {
        child->set_window(holder);
    }
}

void Object::report() const {
    if (window != nullptr && window->is_open) {
        window->queue(WMHI_GADGETUP | static_cast<std::uint32_t>(id));
    }
}

void DisposeObject(Object* object) { delete object; }

void fail_new_object(long n) { objects_until_failure = n; }

long live_objects() { return live; }

}  // namespace intuition
