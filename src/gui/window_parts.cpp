#include "gui/window_parts.h"

#include "gui/gui_state.h"

Object* button(BuildTable* table, GadgetId id, const char* text, bool disabled) {
    Object* made = table->enter(id, intuition::NewButton(id, text));
    if (made != nullptr && disabled) {
        intuition::set_disabled(made, true);
    }
    return made;
}

Child fixed(Object* object) { return {object, nullptr, true}; }

Child labelled(const char* label, Object* control, bool is_fixed) {
    return {control, label, is_fixed};
}

Object* framed(const char* label, std::initializer_list<Child> children) {
    return intuition::NewLayout({intuition::LAYOUT_VERTICAL, label, false, true}, children);
}

Object* root_group(const std::vector<Child>& children) {
    return intuition::NewLayout({intuition::LAYOUT_VERTICAL, nullptr, false, true}, children);
}

Object* page(const std::vector<Child>& children) { return root_group(children); }

Object* list_block(Object* list, std::initializer_list<Object*> buttons) {
    std::vector<Child> column;
    for (Object* button : buttons) {
        column.push_back(fixed(button));
    }
    column.push_back({intuition::NewSpace()});
    return intuition::NewLayout(
        {intuition::LAYOUT_HORIZONTAL, nullptr, false, false},
        {{list},
         fixed(intuition::NewLayout({intuition::LAYOUT_VERTICAL, nullptr, false, false}, column))});
}

Object* button_row(std::initializer_list<Object*> buttons) {
    std::vector<Child> row;
    for (Object* button : buttons) {
        if (!row.empty()) {
            row.push_back({intuition::NewSpace()});
        }
        row.push_back(fixed(button));
    }
    return intuition::NewLayout({intuition::LAYOUT_HORIZONTAL, nullptr, true, false}, row);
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

Object* text_field(GadgetId id, std::size_t max_chars, const char* text, bool reports) {
    return intuition::NewString(id, static_cast<int>(max_chars), text, false, reports);
}

Object* password_field(GadgetId id, std::size_t max_chars) {
    return intuition::NewString(id, static_cast<int>(max_chars), "", true, false);
}
