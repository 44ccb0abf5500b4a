// The selection that a list browser keeps across a detach (LISTBROWSER_Labels
// ~0): when the same list is attached again, its selected row is selected
// again while that entry is still in the list. Shared by every backend.
#pragma once

#include "platform/exec/list.h"

namespace intuition {

class KeptSelection {
public:
    // `list` (with `selected`, none for no row) is detached.
    void detach(exec::List* list, exec::Node* selected);
    // `list` is attached where `shown` (with `selected`) was shown: the
    // entry to select again, or none. Forgets what a detach kept.
    exec::Node* attach(exec::List* list, exec::List* shown, exec::Node* selected);

private:
    exec::List* detached_list_ = nullptr;
    exec::Node* detached_selection_ = nullptr;
};

}  // namespace intuition
