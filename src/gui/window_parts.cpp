/*
 * Builds controls and arranges them in layouts for the windows. Functions that take a BuildTable
 * enter their control under its id, so that it can be found again; the others only return the
 * object, and a field from text_field or password_field has to be entered by the caller.
 * editor_window comes last, around a finished root group, and needs gui().port to exist already.
 */
#include "gui/window_parts.h"

#include "gui/gui_state.h"

Object* button(BuildTable* table, GadgetId id, const char* text) {
    return table->enter(id, intuition::NewButton(id, text));
}

Object* row_button(BuildTable* table, GadgetId id, const char* text) {
    Object* made = button(table, id, text);
    // A button that could not be made is null; it is passed on as it is, and only a real one is
    // disabled.
    if (made != nullptr) {
        intuition::set_disabled(made, true);
    }
    return made;
}

Child fixed(Object* object) { return {.object = object, .fixed = true}; }

Child labelled(const char* label, Object* control) {
    return {.object = control, .label = label, .fixed = true};
}

Object* framed(const char* label, std::initializer_list<Child> children) {
    return intuition::NewLayout({.orientation = intuition::LAYOUT_VERTICAL, .frame_label = label},
                                children);
}

Object* root_group(const std::vector<Child>& children) {
    return intuition::NewLayout({.orientation = intuition::LAYOUT_VERTICAL}, children);
}

Object* page(const std::vector<Child>& children) { return root_group(children); }

Object* list_block(Object* list, std::initializer_list<Object*> buttons) {
    std::vector<Child> column;
    for (Object* button : buttons) {
        column.push_back(fixed(button));
    }
    // The space is not fixed, so it takes the height left under the buttons and keeps them at the
    // top.
    column.push_back({intuition::NewSpace()});
    return intuition::NewLayout(
        {.orientation = intuition::LAYOUT_HORIZONTAL, .margins = false},
        {{list},
         fixed(intuition::NewLayout({.orientation = intuition::LAYOUT_VERTICAL, .margins = false},
                                    column))});
}

Object* button_row(std::initializer_list<Object*> buttons) {
    std::vector<Child> row;
    for (Object* button : buttons) {
        // A space goes before each button but the first: three buttons give button, space, button,
        // space, button, which pushes the outer two to the edges.
        if (!row.empty()) {
            row.push_back({intuition::NewSpace()});
        }
        row.push_back(fixed(button));
    }
    return intuition::NewLayout(
        {.orientation = intuition::LAYOUT_HORIZONTAL, .even_size = true, .margins = false}, row);
}

Object* editor_window(const char* title, const char* icon_title, Object* root,
                      Object* first_focus) {
    Object* window = intuition::NewWindowObject({title, ABOUT_TEXT, icon_title, gui().port}, root);
    if (window != nullptr) {
        intuition::set_first_focus(window, first_focus);
    }
    return window;
}

Object* named(const char* name, Object* gadget) {
    if (gadget != nullptr) {
        intuition::set_accessible_name(gadget, name);
    }
    return gadget;
}

Object* list_browser(BuildTable* table, GadgetId id, const char* name,
                     std::initializer_list<intuition::Column> columns) {
    // One column with a title is enough to show the title row; columns that all have null titles
    // show none.
    bool titles = false;
    for (const intuition::Column& column : columns) {
        titles = titles || column.title != nullptr;
    }
    // The name is set before the entry in the table, and named() passes a null through, so a
    // failed list view is entered as null.
    return table->enter(id, named(name, intuition::NewListBrowser(id, columns, titles)));
}

Object* text_field(GadgetId id, std::size_t max_chars, const char* text,
                   intuition::FieldOptions options) {
    return intuition::NewString(id, static_cast<int>(max_chars), text, options);
}

Object* password_field(GadgetId id, std::size_t max_chars) {
    return text_field(id, max_chars, "", {.hidden = true});
}

Object* checkbox(BuildTable* table, GadgetId id, const char* text,
                 intuition::CheckBoxOptions options) {
    return table->enter(id, intuition::NewCheckBox(id, text, options));
}
