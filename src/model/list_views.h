// The seam through which the model refreshes the list view that shows one of
// its lists. It does nothing until the editor installs the real list views.
#pragma once

#include "model/gadget_ids.h"
#include "platform/exec/list.h"

class ListViews {
public:
    virtual ~ListViews() = default;
    // Takes the list away from the list view, before the list changes.
    virtual void detach(GadgetId list_view) = 0;
    // Shows `list` in the list view again, after the change.
    virtual void attach(GadgetId list_view, exec::List* list) = 0;
};

ListViews& list_views();

// Installs `views`; none puts back the list views that do nothing.
void install_list_views(ListViews* views);
