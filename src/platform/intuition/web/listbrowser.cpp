// The list browser: the rows of the list it shows, read from the entries
// whenever the page is told of them, and the selected row.
#include <algorithm>
#include <cassert>

#include "platform/intuition/web/objects.h"

namespace intuition {

namespace {

Object* as_listbrowser(Object* object) {
    assert(object != nullptr && object->kind == Kind::LISTBROWSER);
    return object;
}

int row_of(const Object* browser, const exec::Node* node) {
    const std::vector<ListBrowserNode*>& rows = browser->shown.rows();
    auto found = std::find(rows.begin(), rows.end(), node);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

void show(Object* browser, exec::List* list) {
    browser->shown.show(list);
    browser->selected = -1;
}

}  // namespace

Object* NewListBrowser(int id, std::initializer_list<Column> columns, bool column_titles) {
    Object* browser = made<Object>(Kind::LISTBROWSER);
    if (browser == nullptr) {
        return nullptr;
    }
    browser->id = id;
    for (const Column& column : columns) {
        browser->columns.push_back(
            {column.title != nullptr ? column.title : "", column.width_percent});
    }
    browser->titles = column_titles;
    return browser;
}

void set_labels(Object* listbrowser, exec::List* list) {
    Object* browser = as_listbrowser(listbrowser);
    exec::Node* keep =
        browser->kept.attach(list, browser->shown.list(), selected_node_of(listbrowser));
    show(browser, list);
    if (keep != nullptr) {
        browser->selected = row_of(browser, keep);
    }
}

void detach_labels(Object* listbrowser) {
    Object* browser = as_listbrowser(listbrowser);
    browser->kept.detach(browser->shown.list(), selected_node_of(listbrowser));
    show(browser, nullptr);
}

exec::List* labels_of(Object* listbrowser) { return as_listbrowser(listbrowser)->shown.list(); }

exec::Node* selected_node_of(Object* listbrowser) {
    Object* browser = as_listbrowser(listbrowser);
    int row = browser->selected;
    return row < 0 ? nullptr : browser->shown.rows()[static_cast<std::size_t>(row)];
}

int select_node(Object* listbrowser, exec::Node* node) {
    Object* browser = as_listbrowser(listbrowser);
    browser->selected = node != nullptr ? row_of(browser, node) : -1;
    return browser->selected;
}

// The page keeps the selected row in view by itself.
void make_visible(Object*, int) {}

}  // namespace intuition
