/*
 * Keeps the address of the list views in use, with an object that does nothing as the fallback, so
 * that the model can call detach and attach without first testing whether any are installed.
 */
#include "model/list_views.h"

namespace {

class NoListViews final : public ListViews {
public:
    void detach(GadgetId) override {}
    void attach(GadgetId, exec::List*) override {}
};

NoListViews no_list_views;
ListViews* installed = &no_list_views;

}  // namespace

ListViews& list_views() { return *installed; }

void install_list_views(ListViews* views) { installed = views != nullptr ? views : &no_list_views; }
