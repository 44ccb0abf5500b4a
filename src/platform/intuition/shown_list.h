// The list that a list browser shows, and the rules of showing it that
// every backend keeps alike: a list attached (LISTBROWSER_Labels), detached
// for a refresh with its selection kept, and a row selected by its entry.
// A backend's list browser derives from it and keeps the selected row its
// own way.
#pragma once

#include <vector>

#include "platform/intuition/kept_selection.h"
#include "platform/intuition/listbrowser_node.h"

namespace intuition {

struct Object;

class ShownList {
public:
    virtual ~ShownList() = default;

    // Shows `list`, or no list for none. Attaching the list that `detach`
    // took away, or the list shown, keeps its selected row while that entry
    // is still in the list; any other list comes with no row selected.
    void attach(exec::List* list);
    // Shows no list until one is attached again; nothing is drawn.
    void detach();

    // The list shown; none for no list.
    exec::List* list() const { return shown_.list(); }
    // The rows of the list shown, in list order.
    const std::vector<ListBrowserNode*>& rows() const { return shown_.rows(); }
    int row_count() const { return static_cast<int>(rows().size()); }
    const ListBrowserNode* row(int index) const { return rows()[static_cast<std::size_t>(index)]; }
    // The row that shows `node`, or -1.
    int row_of(const exec::Node* node) const;

    // The entry of the row selected, or none.
    exec::Node* selected_node() const;
    // Selects the row of `node` (none: no row) as the program does; returns
    // its index, or -1.
    int select_node(exec::Node* node);

    // The row selected, or -1.
    virtual int selected_row() const = 0;
    // Selects `row` (-1: none) as the program does: nothing reports.
    virtual void select_row(int row) = 0;

protected:
    // Takes the rows of `list` (none: no rows) from now on; a backend that
    // draws them hears of it here.
    virtual void show_rows(exec::List* list) { shown_.show(list); }
    // `list` is about to be detached; its rows are still shown.
    virtual void detaching(exec::List* /*list*/) {}
    // `list` was attached, with `kept_row` selected again (or -1).
    virtual void attached(exec::List* /*list*/, int /*kept_row*/) {}

private:
    ShownRows shown_;
    KeptSelection kept_;
};

// The list browser `listbrowser` as the rows it shows; given by each backend.
ShownList* shown_list_of(Object* listbrowser);

}  // namespace intuition
