/*
 * Carries the selected row from a detach to the next attach, matching the lists by their address.
 */
#include "platform/intuition/kept_selection.h"

namespace intuition {

void KeptSelection::detach(exec::List* list, exec::Node* selected) {
    // A detach while no list is shown leaves what an earlier one kept.
    if (list != nullptr) {
        detached_list_ = list;
        detached_selection_ = selected;
    }
}

exec::Node* KeptSelection::attach(exec::List* list, exec::List* shown, exec::Node* selected) {
    exec::Node* keep = nullptr;
    if (list != nullptr && list == detached_list_) {
        keep = detached_selection_;
    } else if (list != nullptr && list == shown) {
        keep = selected;
    }
    detached_list_ = nullptr;
    detached_selection_ = nullptr;
    return keep;
}

}  // namespace intuition
