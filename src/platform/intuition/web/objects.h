// The objects of the toolkit as the web backend holds them: one record for
// every kind, which says its kind in a field, so that the protocol, the
// input and the description read the kind one way. The page draws them;
// here they only keep what the page is told. Used only inside the web
// backend.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/intuition/description.h"
#include "platform/intuition/listbrowser_node.h"
#include "platform/intuition/object_count.h"
#include "platform/intuition/object_tree.h"
#include "platform/intuition/shown_list.h"

namespace intuition {

class WindowObject;

struct WebColumn {
    std::string title;
    int width_percent;
};

// A list browser's rows and the row selected, as the page is told them.
class SelectedRows : public ShownList {
public:
    int selected_row() const override { return selected_; }
    void select_row(int row) override { selected_ = row; }

private:
    int selected_ = -1;
};

struct Object : ObjectTree<Object, WindowObject> {
    explicit Object(Kind kind);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Disabled itself or inside a disabled group.
    bool is_disabled() const;
    // On the page shown of every page group it lies in.
    bool is_shown() const;
    // Which of its page group's pages `child` is, or -1.
    int page_index(const Object* child) const;

    Kind kind;
    // The page's name for it: unique among every object made.
    long handle;
    bool disabled = false;
    // The label beside it (given by its group), or its accessible name.
    std::string label;
    // Keeps its minimum size in its group's direction.
    bool fixed = false;
    // The window's title, the frame label of a group, the button's text
    // with its "_", a field's bytes, the checkbox's text.
    std::string text;

    // A group.
    bool vertical = true;
    bool even_size = false;
    // A field: the bytes it holds (without the zero), how it shows and
    // tells of its edits, and whether it was typed into since its edit
    // began (the program setting it begins one).
    int limit = 0;
    bool hidden = false;
    bool reports = false;
    bool edited = false;
    // A number field and its range; a checkbox's state.
    std::int32_t number = 0;
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
    bool checked = false;
    // A tab strip: its tabs and the page group it turns; a page group:
    // the page it shows.
    std::vector<std::string> tabs;
    Object* pages = nullptr;
    int current = 0;
    // A list browser.
    std::vector<WebColumn> columns;
    bool titles = false;
    SelectedRows shown;

    ObjectCount count;
};

// The object that the page names `handle`, or none.
Object* object_of_handle(long handle);

// Whether the keyboard can be on an object of its kind (a control).
bool takes_focus(const Object* object);

// The object's kind as the protocol names it ("button", "string", ...).
const char* kind_name(Kind kind);

}  // namespace intuition
