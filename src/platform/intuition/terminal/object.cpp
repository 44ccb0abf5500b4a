/*
 * Default behaviour of the toolkit's objects: settling and drawing go down the tree through the
 * visible children, being disabled is looked up through the parents, and deleting an object
 * deletes all that lies below it.
 */
#include "platform/intuition/terminal/objects.h"
#include "platform/intuition/terminal/window_object.h"

namespace intuition {

Object::Object() = default;

Object::~Object() {
    for (Object* child : children) {
        delete child;
    }
}

bool Object::is_disabled() const {
    for (const Object* object = this; object != nullptr; object = object->parent) {
        if (object->disabled) {
            return true;
        }
    }
    return false;
}

void Object::arrange(const Rect& area) { place = area; }

void Object::settle_view() {
    for (Object* child : children) {
        if (is_visible_child(child)) {
            child->settle_view();
        }
    }
}

void Object::draw(Canvas& canvas) const {
    for (const Object* child : children) {
        if (is_visible_child(child)) {
            child->draw(canvas);
        }
    }
}

// An object whose window is null has no focus.
bool Object::has_focus() const { return window != nullptr && window->has_focus(this); }

void DisposeObject(Object* object) { delete object; }

}  // namespace intuition
