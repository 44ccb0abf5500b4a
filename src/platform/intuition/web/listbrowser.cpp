// The list browser: the rows of the list it shows, read from the entries
// whenever the page is told of them, and the selected row.
#include <cassert>

#include "platform/intuition/web/objects.h"

namespace intuition {

namespace {

Object* as_listbrowser(Object* object) {
    assert(object != nullptr && object->kind == Kind::LISTBROWSER);
    return object;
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

ShownList* shown_list_of(Object* listbrowser) { return &as_listbrowser(listbrowser)->shown; }

// The page keeps the selected row in view by itself.
void make_visible(Object*, int) {}

}  // namespace intuition
