/*
 * Checks that every child exists before a container takes them; when one is missing, the others
 * are disposed, so after false the caller must not use them.
 */
#include "platform/intuition/made_children.h"

#include "platform/intuition/object_count.h"

namespace intuition {

bool all_made(const std::vector<Child>& children) {
    bool complete = true;
    for (const Child& child : children) {
        complete = complete && child.object != nullptr;
    }
    if (!complete) {
        for (const Child& child : children) {
            DisposeObject(child.object);
        }
    }
    return complete;
}

bool page_group_may_be_made(std::initializer_list<Object*> pages) {
    // Asked once, whatever the pages are; a refusal disposes them all.
    bool complete = object_may_be_made();
    for (Object* page : pages) {
        complete = complete && page != nullptr;
    }
    if (!complete) {
        for (Object* page : pages) {
            DisposeObject(page);
        }
    }
    return complete;
}

}  // namespace intuition
