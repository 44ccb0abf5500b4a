// What every backend's groups do with the children they were given.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/intuition/intuition.h"
#include "platform/intuition/object_count.h"

namespace intuition {

// Whether every child was made; when one is missing (none), the others are
// disposed, since the group that would own them is not made.
bool all_made(const std::vector<Child>& children);
// The same for the pages of a page group, and the make-failure switch asked
// for the group itself.
bool page_group_may_be_made(std::initializer_list<Object*> pages);
// Whether a tab strip of `tab_count` tabs may be made for `pages`, a page
// group of the backend with as many pages, when the make-failure switch
// allows it; when not, the page group is disposed.
template <class Pages>
bool tab_strip_may_be_made(Pages* pages, std::size_t tab_count) {
    if (pages == nullptr || !object_may_be_made() || pages->children.size() != tab_count) {
        DisposeObject(pages);
        return false;
    }
    return true;
}

}  // namespace intuition
