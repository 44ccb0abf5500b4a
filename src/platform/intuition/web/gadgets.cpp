// Groups, pages, tab strips, buttons, fields, checkboxes, spaces and bevels:
// made, and set and read by the program.
#include <algorithm>
#include <cassert>

#include "platform/intuition/made_children.h"
#include "platform/intuition/web/objects.h"
#include "platform/intuition/web/window_object.h"

namespace intuition {

namespace {

// Can return none, so each caller tests the object before it sets more fields.
Object* made_with_id(Kind kind, int id) {
    Object* object = made<Object>(kind);
    if (object != nullptr) {
        object->id = id;
    }
    return object;
}

// The bytes a field takes: no line break, at most its limit.
std::string field_bytes(const char* text, int limit) {
    std::string taken = text != nullptr ? text : "";
    // Line breaks go before the cut, so they use up none of the limit: "ab\ncd" with a limit of 4
    // stays whole as "abcd".
    std::erase_if(taken, [](char c) { return c == '\n' || c == '\r'; });
    if (taken.size() > static_cast<std::size_t>(limit)) {
        taken.resize(static_cast<std::size_t>(limit));
    }
    return taken;
}

Object* as_field(Object* object) {
    // The kind is checked only where assertions are compiled in; otherwise the object comes back
    // as given.
    assert(object == nullptr || object->kind == Kind::STRING);
    return object;
}

Object* as_number(Object* object) {
    assert(object == nullptr || object->kind == Kind::INTEGER);
    return object;
}

Object* as_checkbox(Object* object) {
    assert(object == nullptr || object->kind == Kind::CHECKBOX);
    return object;
}

}  // namespace

Object* NewLayout(const LayoutSpec& spec, const std::vector<Child>& children) {
    if (!all_made(children)) {
        return nullptr;
    }
    Object* group = made<Object>(Kind::GROUP);
    if (group == nullptr) {
        // The layout takes over its children, so when no group can be made they are disposed of
        // here and not left to the caller.
        for (const Child& child : children) {
            DisposeObject(child.object);
        }
        return nullptr;
    }
    group->vertical = spec.orientation == LAYOUT_VERTICAL;
    group->even_size = spec.even_size;
    group->text = spec.frame_label != nullptr ? spec.frame_label : "";
    for (const Child& child : children) {
        // A child without a label here keeps the one that set_accessible_name() may have given it.
        if (child.label != nullptr) {
            child.object->label = child.label;
        }
        child.object->fixed = child.fixed;
        group->adopt(child.object);
    }
    return group;
}

Object* NewPageGroup(std::initializer_list<Object*> pages) {
    // Tested before anything is allocated, so a refusal leaves no half-built group behind.
    if (!page_group_may_be_made(pages)) {
        return nullptr;
    }
    Object* group = new Object(Kind::PAGES);
    for (Object* page : pages) {
        group->adopt(page);
    }
    return group;
}

Object* NewClickTab(int id, std::initializer_list<const char*> tabs, Object* pages) {
    if (!tab_strip_may_be_made(pages, tabs.size())) {
        return nullptr;
    }
    Object* strip = new Object(Kind::CLICKTAB);
    strip->id = id;
    strip->tabs.assign(tabs.begin(), tabs.end());
    // The strip holds its page group twice: as a child in the object tree, and by this pointer,
    // through which a chosen tab sets the current page.
    strip->pages = pages;
    strip->adopt(pages);
    return strip;
}

Object* NewButton(int id, const char* text) {
    Object* button = made_with_id(Kind::BUTTON, id);
    if (button != nullptr) {
        button->text = text;
    }
    return button;
}

Object* NewString(int id, int max_chars, const char* text, FieldOptions options) {
    Object* field = made_with_id(Kind::STRING, id);
    if (field != nullptr) {
        // max_chars is one more than the bytes the field holds: 32 gives a limit of 31, while 0
        // and 1 both give 0. The limit must be set before the text, which is cut to it below.
        field->limit = std::max(max_chars - 1, 0);
        field->hidden = options.hidden;
        field->reports = options.reports;
        field->text = field_bytes(text, field->limit);
    }
    return field;
}

Object* NewInteger(int id, std::int32_t minimum, std::int32_t maximum, std::int32_t number) {
    Object* field = made_with_id(Kind::INTEGER, id);
    if (field != nullptr) {
        field->lowest = minimum;
        field->highest = maximum;
        // A number outside the range moves to the nearer end: 150 in 0..100 becomes 100.
        // std::clamp needs minimum to be no greater than maximum.
        field->number = std::clamp(number, minimum, maximum);
    }
    return field;
}

Object* NewCheckBox(int id, const char* text, CheckBoxOptions options) {
    Object* box = made_with_id(Kind::CHECKBOX, id);
    if (box != nullptr) {
        box->text = text;
        box->checked = options.selected;
        box->reports = options.reports;
    }
    return box;
}

Object* NewSpace() { return made<Object>(Kind::SPACE); }

Object* NewBevel() { return made<Object>(Kind::BEVEL); }

void set_accessible_name(Object* gadget, const char* name) { gadget->label = name; }

void set_disabled(Object* gadget, bool disabled) {
    gadget->disabled = disabled;
    // Enabling a gadget moves no focus, and one not yet in a window has no focus to lose. The flag
    // is set first, so the window finds the gadget already disabled.
    if (disabled && gadget->window != nullptr) {
        gadget->window->move_focus_off(gadget);
    }
}

void set_text(Object* string_gadget, const char* text) {
    Object* field = as_field(string_gadget);
    field->text = field_bytes(text, field->limit);
    // Text set by the program does not count as typed, so leaving the field afterwards without
    // typing queues no gadget-up.
    field->edited = false;
}

// The pointer leads into the field's own string, so it holds only until the text next changes, by
// set_text() or by typing.
const char* text_of(Object* string_gadget) { return as_field(string_gadget)->text.c_str(); }

void set_number(Object* integer_gadget, std::int32_t number) {
    Object* field = as_number(integer_gadget);
    field->number = std::clamp(number, field->lowest, field->highest);
    // As in set_text(), an edit begun before this no longer counts as typed.
    field->edited = false;
}

std::int32_t number_of(Object* integer_gadget) { return as_number(integer_gadget)->number; }

// Queues no gadget-up even when the box reports; only a person's click does that.
void set_checked(Object* checkbox, bool checked) { as_checkbox(checkbox)->checked = checked; }

bool is_checked(Object* checkbox) { return as_checkbox(checkbox)->checked; }

}  // namespace intuition
