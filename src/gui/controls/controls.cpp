/*
 * Acts on the windows' controls by gadget ID, for the commands and, through an adapter installed
 * as the model's list views, for the model as well. Both go through the same detach and attach
 * functions.
 */
#include "gui/controls/controls.h"

#include "gui/gui_state.h"
#include "model/list_views.h"
#include "platform/intuition/intuition.h"

using namespace intuition;

namespace {

// The model's list views are those of the windows, reached by gadget ID.
class WindowListViews final : public ListViews {
public:
    void detach(GadgetId id) override { detach_list_view(id); }
    void attach(GadgetId id, exec::List* list) override { attach_list_view(id, list); }
};

WindowListViews window_list_views;

}  // namespace

void detach_list_view(GadgetId list_view) {
    // The gadget table holds none for a control that does not exist; a refresh then changes just
    // the list.
    if (gadget(list_view) != nullptr) {
        detach_labels(gadget(list_view));
    }
}

void attach_list_view(GadgetId list_view, exec::List* list) {
    if (gadget(list_view) != nullptr) {
        set_labels(gadget(list_view), list);
    }
}

exec::Node* selected_node(GadgetId list_view) { return selected_node_of(gadget(list_view)); }

void enable_with_selection(GadgetId list_view, GadgetId properties, GadgetId remove) {
    bool any = selected_node(list_view) != nullptr;
    set_disabled(gadget(properties), !any);
    set_disabled(gadget(remove), !any);
}

void select_new_row(GadgetId list_view, exec::Node* node) {
    // No gadget-up follows, so callers such as index_new run their own selection update
    // afterwards.
    int index = select_node(gadget(list_view), node);
    make_visible(gadget(list_view), index);
}

bool checkbox_selected(GadgetId id) { return is_checked(gadget(id)); }

void install_window_list_views() { install_list_views(&window_list_views); }
