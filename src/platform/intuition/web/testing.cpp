// The test port on the web backend: each action is the line that the page
// sends for it, so that the window tests go through the protocol's checks.
// What a person types into a field stays in the page until the edit ends;
// the port keeps it as the page does.
#include "platform/intuition/testing.h"

#include "platform/intuition/as_kind.h"
#include "platform/intuition/description.h"
#include "platform/intuition/focus_rules.h"
#include "platform/intuition/marked_text.h"
#include "platform/intuition/web/json.h"
#include "platform/intuition/web/protocol.h"
#include "platform/intuition/web/web_testing.h"
#include "platform/intuition/web/window_object.h"

namespace intuition {

namespace {

WindowObject* window_of(Object* object) { return as_kind<WindowObject>(object); }

std::string id_member(const Object* object) { return "\"id\":" + std::to_string(object->handle); }

void send(const std::string& type, const Object* object, const std::string& members = "") {
    page_sends("{\"type\":\"" + type + "\"," + id_member(object) + members + "}");
}

// The field's text as the page shows it.
std::string shown_text(const Object* field) {
    return field->kind == Kind::INTEGER ? std::to_string(field->number) : field->text;
}

// The page sends a field's text when its edit ends: on Return always, when
// the focus leaves it only when it was typed into.
void end_field_edit(Object* field, const char* how) {
    if (field->edited || std::string(how) == "return") {
        send("edit", field,
             ",\"text\":" + web::json_text(shown_text(field)) + ",\"end\":\"" + how + "\"");
    }
}

// The window's first tab strip shown, or none.
Object* first_tab_strip(Object* object) {
    for (Object* child : object->children) {
        if (child->kind == Kind::CLICKTAB) {
            return child;
        }
        if (object->kind == Kind::PAGES && object->page_index(child) != object->current) {
            continue;
        }
        if (Object* found = first_tab_strip(child)) {
            return found;
        }
    }
    return nullptr;
}

// A person turns to the pages that show the control before acting on it.
void turn_to(Object* gadget) {
    for (Object* object = gadget; object != nullptr && object->parent != nullptr;
         object = object->parent) {
        Object* pages = object->parent;
        Object* strip = pages->parent;
        if (pages->kind == Kind::PAGES && pages->page_index(object) != pages->current &&
            strip != nullptr && strip->kind == Kind::CLICKTAB) {
            send("tab", strip, ",\"tab\":" + std::to_string(pages->page_index(object)));
        }
    }
}

// The page's keyboard moves to `gadget`: the edit in the field it leaves
// ends first, and the page tells where the keyboard is.
void move_focus(Object* gadget) {
    if (gadget->kind != Kind::WINDOW) {
        turn_to(gadget);
    }
    Object* leaving = gadget->window != nullptr ? gadget->window->focus : nullptr;
    if (leaving != nullptr && leaving != gadget &&
        (leaving->kind == Kind::STRING || leaving->kind == Kind::INTEGER)) {
        end_field_edit(leaving, "leave");
    }
    if (takes_focus(gadget)) {
        send("focus", gadget);
    }
}

// What the page's field takes of `text` as typed: no line break, at most
// its limit; a number field only a sign and digits.
std::string typed_into(const Object* field, const char* text) {
    std::string taken;
    std::size_t limit = field->kind == Kind::INTEGER ? 11 : static_cast<std::size_t>(field->limit);
    for (const char* c = text; *c != '\0' && taken.size() < limit; ++c) {
        bool digit = *c >= '0' && *c <= '9';
        bool sign = *c == '-' && taken.empty() && field->lowest < 0;
        if (*c == '\n' || *c == '\r' || (field->kind == Kind::INTEGER && !digit && !sign)) {
            continue;
        }
        taken += *c;
    }
    return taken;
}

std::vector<DescribedColumn> columns_of(const Object* list) {
    std::vector<DescribedColumn> columns;
    for (const WebColumn& column : list->columns) {
        columns.push_back({column.title, column.width_percent});
    }
    return columns;
}

Described read_object(const Object* object) {
    Described out;
    out.kind = object->kind;
    out.id = object->id;
    out.label = object->label;
    out.disabled = object->is_disabled();
    out.text = object->kind == Kind::STRING ? shown_text(object) : object->text;
    out.tabs = object->tabs;
    out.vertical = object->vertical;
    out.limit = object->limit;
    out.hidden = object->hidden;
    out.reports = object->reports;
    out.on = object->checked;
    out.titles = object->titles;
    out.columns = columns_of(object);
    out.lowest = object->lowest;
    out.highest = object->highest;
    switch (object->kind) {
        case Kind::CLICKTAB: out.number = object->pages->current; break;
        case Kind::INTEGER: out.number = object->number; break;
        case Kind::LISTBROWSER: out.number = object->shown.row_count(); break;
        default: break;
    }
    return out;
}

}  // namespace

void page_sends(std::string_view line) { web::take_line(line); }

long handle_of(Object* object) { return object->handle; }

void queue_input(Object* window_object, std::uint32_t event) {
    window_of(window_object)->input.queue(event);
}

void focus(Object* gadget) { move_focus(gadget); }

void press(Object* button) {
    move_focus(button);
    send("press", button);
}

void press_shortcut(Object* window_object, char letter) {
    Object* focused = window_of(window_object)->focus;
    if (focused != nullptr && focused->window == window_object &&
        (focused->kind == Kind::STRING || focused->kind == Kind::INTEGER)) {
        end_field_edit(focused, "leave");
    }
    send("shortcut", window_object, ",\"key\":" + web::json_text(std::string(1, letter)));
}

void type_text(Object* string_gadget, const char* text) {
    move_focus(string_gadget);
    send("text", string_gadget, ",\"text\":" + web::json_text(typed_into(string_gadget, text)));
}

void end_edit(Object* string_gadget) {
    move_focus(string_gadget);
    end_field_edit(string_gadget, "return");
}

void enter_number(Object* integer_gadget, std::int32_t number) {
    move_focus(integer_gadget);
    send("edit", integer_gadget,
         ",\"text\":" + web::json_text(std::to_string(number)) + ",\"end\":\"return\"");
}

void click_checkbox(Object* checkbox) {
    move_focus(checkbox);
    send("check", checkbox, std::string(",\"on\":") + (checkbox->checked ? "false" : "true"));
}

void choose_row(Object* listbrowser, int row) {
    move_focus(listbrowser);
    send("row", listbrowser, ",\"row\":" + std::to_string(row));
}

void choose_tab(Object* clicktab, int tab) {
    move_focus(clicktab);
    send("tab", clicktab, ",\"tab\":" + std::to_string(tab));
}

void close_window(Object* window_object) { send("close", window_object); }

// The page's key for the next or the previous page (Alt+Page Down or Up)
// chooses that page of the window's first tab strip shown.
void turn_page(Object* window_object, int direction) {
    Object* strip = first_tab_strip(window_object);
    if (strip != nullptr) {
        int page =
            page_after(strip->pages->current, static_cast<int>(strip->tabs.size()), direction);
        send("tab", strip, ",\"tab\":" + std::to_string(page));
    }
}

Object* focused_gadget(Object* window_object) { return window_of(window_object)->focus; }

bool is_enabled(Object* gadget) { return !gadget->is_disabled(); }

bool is_open(Object* window_object) { return window_of(window_object)->is_open; }

std::string title_of(Object* window_object) { return window_of(window_object)->text; }

std::string text_shown(Object* gadget) {
    switch (gadget->kind) {
        case Kind::STRING:
        case Kind::INTEGER: return shown_text(gadget);
        case Kind::CHECKBOX: return gadget->checked ? "on" : "off";
        default: return "";
    }
}

std::vector<std::string> rows_of(Object* listbrowser) {
    std::vector<std::string> rows;
    for (const ListBrowserNode* node : listbrowser->shown.rows()) {
        std::string row;
        for (int column = 0; column < node->column_count; ++column) {
            row += (column > 0 ? "|" : "") + std::string(row_text(node, column));
        }
        rows.push_back(row);
    }
    return rows;
}

int selected_row(Object* listbrowser) { return listbrowser->shown.selected_row(); }

int current_tab(Object* clicktab) { return clicktab->pages->current; }

std::string requester_of(Object* window_object) {
    WindowObject* window = window_of(window_object);
    if (!window->has_requester) {
        return "";
    }
    return requester_text(window->requester.title, window->requester.body,
                          window->requester.buttons);
}

void answer_requester(Object* window_object, const char* name) {
    WindowObject* window = window_of(window_object);
    if (!window->has_requester) {
        return;
    }
    send("answer", window,
         ",\"button\":" + std::to_string(button_named(window->requester.buttons, name)));
}

// The page's alert takes Escape as its last button.
void escape_requester(Object* window_object) {
    WindowObject* window = window_of(window_object);
    if (window->has_requester) {
        send("answer", window,
             ",\"button\":" + std::to_string(window->requester.buttons.size() - 1));
    }
}

std::string describe(Object* window_object) {
    std::string out;
    describe_tree(static_cast<const Object*>(window_object), 0, read_object, &out);
    return out;
}

}  // namespace intuition
