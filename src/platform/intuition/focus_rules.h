// Where the keyboard goes, the same in every backend: the rules that a
// backend's window applies to its own tree of objects.
#pragma once

#include <algorithm>

namespace intuition {

// The last list in reading order within `object`, itself included; none.
template <class Node, class IsList>
Node* last_list_in(Node* object, IsList is_list) {
    for (auto at = object->children.rbegin(); at != object->children.rend(); ++at) {
        if (Node* list = last_list_in(*at, is_list)) {
            return list;
        }
    }
    return is_list(object) ? object : nullptr;
}

// The list that `control` serves (a button beside it, a field that edits
// its row): the nearest list before it in reading order on the page it lies
// on; none where no list comes before it there. When the control that has
// the keyboard is disabled, the keyboard goes to that list rather than on
// to the next control, which may be one that ends the edit.
template <class Node, class IsList, class IsPages>
Node* list_served_by(Node* control, IsList is_list, IsPages is_pages) {
    for (Node* from = control; from->parent != nullptr && !is_pages(from->parent);
         from = from->parent) {
        const auto& siblings = from->parent->children;
        auto at = std::find(siblings.begin(), siblings.end(), from);
        while (at != siblings.begin()) {
            --at;
            if (Node* list = last_list_in(*at, is_list)) {
                return list;
            }
        }
    }
    return nullptr;
}

// The page that Ctrl+Tab (`direction` 1) or Ctrl+Shift+Tab (-1) turns to
// from page `current` of `count`, round from the last to the first.
inline int page_after(int current, int count, int direction) {
    return count > 0 ? ((current + direction) % count + count) % count : current;
}

}  // namespace intuition
