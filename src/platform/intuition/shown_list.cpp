/*
 * Carries a list browser's selection across a detach and a later attach by entry instead of by
 * index. The selected entry goes to the kept selection while the old rows are still shown, as its
 * index means something only there. After the rows are swapped, the entry is looked up again and
 * may come back at another index.
 */
#include "platform/intuition/shown_list.h"

#include <algorithm>

#include "platform/intuition/intuition.h"

namespace intuition {

void ShownList::attach(exec::List* list) {
    exec::Node* keep = kept_.attach(list, this->list(), selected_node());
    show_rows(list);
    int kept_row = keep != nullptr ? row_of(keep) : -1;
    select_row(kept_row);
    attached(list, kept_row);
}

void ShownList::detach() {
    exec::List* list = this->list();
    // Must precede show_rows(nullptr), because selected_node() indexes the rows still shown.
    kept_.detach(list, selected_node());
    detaching(list);
    show_rows(nullptr);
    select_row(-1);
}

int ShownList::row_of(const exec::Node* node) const {
    auto found = std::find(rows().begin(), rows().end(), node);
    return found == rows().end() ? -1 : static_cast<int>(found - rows().begin());
}

exec::Node* ShownList::selected_node() const {
    int row = selected_row();
    return row < 0 ? nullptr : rows()[static_cast<std::size_t>(row)];
}

int ShownList::select_node(exec::Node* node) {
    // An entry that has no row clears the selection, just as null does.
    int row = node != nullptr ? row_of(node) : -1;
    select_row(row);
    return row;
}

// The toolkit's calls, the same in every backend.

void set_labels(Object* listbrowser, exec::List* list) { shown_list_of(listbrowser)->attach(list); }

void detach_labels(Object* listbrowser) { shown_list_of(listbrowser)->detach(); }

exec::List* labels_of(Object* listbrowser) { return shown_list_of(listbrowser)->list(); }

exec::Node* selected_node_of(Object* listbrowser) {
    return shown_list_of(listbrowser)->selected_node();
}

int select_node(Object* listbrowser, exec::Node* node) {
    return shown_list_of(listbrowser)->select_node(node);
}

}  // namespace intuition
