/*
 * Gives objects their handles, keeps the table that finds them again by handle, and answers
 * questions about their place in the tree. The constructor enters an object into the table and the
 * destructor takes it out, so a lookup yields only objects that still exist. Whether an object is
 * disabled or shown is worked out on each call by walking up the parents.
 */
#include <unordered_map>

#include "platform/intuition/web/objects.h"
#include "platform/intuition/web/window_object.h"

namespace intuition {

namespace {

// Counts up only, so the first handle is 1, 0 stays free to mean none, and the handle of a deleted
// object is not given to a later one.
long last_handle = 0;

std::unordered_map<long, Object*>& objects_by_handle() {
    static std::unordered_map<long, Object*> objects;
    return objects;
}

}  // namespace

Object::Object(Kind kind) : kind(kind), handle(++last_handle) {
    objects_by_handle()[handle] = this;
}

Object::~Object() {
    // An object owns its children. The loop runs over the list itself, so deleting a child must
    // not change it.
    for (Object* child : children) {
        delete child;
    }
    objects_by_handle().erase(handle);
}

bool Object::is_disabled() const {
    for (const Object* object = this; object != nullptr; object = object->parent) {
        if (object->disabled) {
            return true;
        }
    }
    return false;
}

int Object::page_index(const Object* child) const {
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (children[i] == child) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Object::is_shown() const {
    // Each step checks one link to a parent: an object on page 1 of a group whose `current` is 0
    // is hidden, however deep it lies in that page.
    for (const Object* object = this; object->parent != nullptr; object = object->parent) {
        if (object->parent->kind == Kind::PAGES &&
            object->parent->page_index(object) != object->parent->current) {
            return false;
        }
    }
    return true;
}

Object* object_of_handle(long handle) {
    auto found = objects_by_handle().find(handle);
    return found == objects_by_handle().end() ? nullptr : found->second;
}

const char* kind_name(Kind kind) {
    switch (kind) {
        case Kind::GROUP: return "group";
        case Kind::LABEL: return "label";
        case Kind::PAGES: return "pages";
        case Kind::CLICKTAB: return "clicktab";
        case Kind::BUTTON: return "button";
        case Kind::STRING: return "string";
        case Kind::INTEGER: return "integer";
        case Kind::CHECKBOX: return "checkbox";
        case Kind::LISTBROWSER: return "listbrowser";
        case Kind::SPACE: return "space";
        case Kind::BEVEL: return "bevel";
        case Kind::WINDOW: return "window";
    }
    return "";
}

void DisposeObject(Object* object) { delete object; }

}  // namespace intuition
