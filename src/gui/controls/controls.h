// What the editor's commands do to the windows' controls, reached by
// gadget ID: the list-view refresh, selecting a new row, and the state of a
// checkbox.
#pragma once

#include "model/gadget_ids.h"
#include "platform/exec/list.h"

// The list-view refresh: detach the list view's list, change the list
// (`change`), attach `list` again in the window the list view lies in.
template <class Change>
void refresh_list_view(GadgetId list_view, exec::List* list, Change change);

void detach_list_view(GadgetId list_view);
exec::Node* selected_node(GadgetId list_view);
void attach_list_view(GadgetId list_view, exec::List* list);

// The entry of the row selected in `list_view`, or none.
template <class Entry>
Entry* selected_entry(GadgetId list_view);

// Enables a list's Properties and Delete buttons while a row of it is
// selected, and disables them while none is.
void enable_with_selection(GadgetId list_view, GadgetId properties, GadgetId remove);

// Selects the row of `node` and scrolls it into view; reports nothing.
void select_new_row(GadgetId list_view, exec::Node* node);

// Whether the checkbox `id` is checked.
bool checkbox_selected(GadgetId id);

// Installs the list views of the windows as the model's list views.
void install_window_list_views();

template <class Entry>
Entry* selected_entry(GadgetId list_view) {
    return static_cast<Entry*>(selected_node(list_view));
}

template <class Change>
void refresh_list_view(GadgetId list_view, exec::List* list, Change change) {
    detach_list_view(list_view);
    change();
    attach_list_view(list_view, list);
}
