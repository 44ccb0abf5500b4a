#include "gui/window_parts.h"

#include "gui/gui_state.h"

Child fixed(Object* object) { return {object, nullptr, true}; }

Child labelled(const char* label, Object* control, bool is_fixed) {
    return {control, label, is_fixed};
}

Object* vertical(std::initializer_list<Child> children) {
    return intuition::NewLayout({intuition::LAYOUT_VERTICAL, nullptr, false, false}, children);
}

Object* framed(const char* label, std::initializer_list<Child> children) {
    return intuition::NewLayout({intuition::LAYOUT_VERTICAL, label, false, true}, children);
}

Object* page(std::initializer_list<Child> children) {
    return intuition::NewLayout({intuition::LAYOUT_VERTICAL, nullptr, false, true}, children);
}

Object* root_group(std::initializer_list<Child> children) {
    return intuition::NewLayout({intuition::LAYOUT_VERTICAL, nullptr, false, true}, children);
}

Object* list_block(Object* list, std::initializer_list<Object*> buttons) {
    Object* column;
    if (buttons.size() == 2) {
        column = vertical(
            {fixed(buttons.begin()[0]), fixed(buttons.begin()[1]), {intuition::NewSpace()}});
    } else {
        column = vertical({fixed(buttons.begin()[0]),
                           fixed(buttons.begin()[1]),
                           fixed(buttons.begin()[2]),
                           {intuition::NewSpace()}});
    }
    return intuition::NewLayout({intuition::LAYOUT_HORIZONTAL, nullptr, false, false},
                                {{list}, fixed(column)});
}

Object* button_row(std::initializer_list<Object*> buttons) {
    intuition::LayoutSpec row{intuition::LAYOUT_HORIZONTAL, nullptr, true, false};
    if (buttons.size() == 2) {
        return intuition::NewLayout(
            row, {fixed(buttons.begin()[0]), {intuition::NewSpace()}, fixed(buttons.begin()[1])});
    }
    return intuition::NewLayout(row, {fixed(buttons.begin()[0]),
                                      {intuition::NewSpace()},
                                      fixed(buttons.begin()[1]),
                                      {intuition::NewSpace()},
                                      fixed(buttons.begin()[2])});
}

Object* editor_window(const char* title, const char* icon_title, Object* root) {
    return intuition::NewWindowObject({title, ABOUT_TEXT, icon_title, gui().port}, root);
}

Object* named(const char* name, Object* gadget) {
    if (gadget != nullptr) {
        intuition::set_accessible_name(gadget, name);
    }
    return gadget;
}

Object* text_field(GadgetId id, int max_chars, const char* text, bool reports) {
    return intuition::NewString(id, max_chars, text, false, reports);
}

Object* password_field(GadgetId id, int max_chars) {
    return intuition::NewString(id, max_chars, "", true, false);
}
