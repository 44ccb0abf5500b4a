// The arrangements that the windows share, built from toolkit objects.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "model/gadget_ids.h"
#include "platform/intuition/intuition.h"

using intuition::Child;
using intuition::Object;

// The gadget table a window is built into; it reaches the editor's table
// only when the whole window was built.
struct BuildTable {
    Object* gadgets[GID_COUNT] = {};

    // Enters `object` under `id` and returns it.
    Object* enter(GadgetId id, Object* object) {
        gadgets[id] = object;
        return object;
    }
};

// A button entered under `id`.
Object* button(BuildTable* table, GadgetId id, const char* text);
// A button that acts on a list's selected row, entered under `id`: disabled
// when built, as no row is selected yet.
Object* row_button(BuildTable* table, GadgetId id, const char* text);

// A child that keeps its minimum size in its group's direction.
Child fixed(Object* object);
// A control with its label to the left, keeping its minimum size.
Child labelled(const char* label, Object* control);

// A framed group with its label at the top.
Object* framed(const char* label, std::initializer_list<Child> children);
// The root group of a window: a vertical group with a margin around its
// contents.
Object* root_group(const std::vector<Child>& children);
// A page of a tab strip, laid out as a root group.
Object* page(const std::vector<Child>& children);

// A list view taking all the extra width beside a column of buttons, which
// sit at its top.
Object* list_block(Object* list, std::initializer_list<Object*> buttons);

// Buttons of even width at the bottom of a window: the first at the left
// edge, the last at the right edge, the others between, apart.
Object* button_row(std::initializer_list<Object*> buttons);

// A window with the attributes every window of the editor shares; with an
// icon title it has an iconify gadget too. It opens with the focus on
// `first_focus`, a control in `root`.
Object* editor_window(const char* title, const char* icon_title, Object* root, Object* first_focus);

// Gives `gadget` (none allowed) the name that assistive tools read for a
// control without a label; returns it.
Object* named(const char* name, Object* gadget);

// A list view entered under `id`, with the columns given and `name` for
// assistive tools; it shows the columns' titles when they have any.
Object* list_browser(BuildTable* table, GadgetId id, const char* name,
                     std::initializer_list<intuition::Column> columns);

// A text field (`max_chars` counts the terminating zero).
Object* text_field(GadgetId id, std::size_t max_chars, const char* text = "",
                   intuition::FieldOptions options = {});
Object* password_field(GadgetId id, std::size_t max_chars);

// A checkbox entered under `id`, labelled `text`.
Object* checkbox(BuildTable* table, GadgetId id, const char* text,
                 intuition::CheckBoxOptions options);
