/*
 * Lets tests work the terminal's windows as a person would and read back what is there. Most
 * acting functions raise the window or focus the control first and then call the control's own
 * methods or the key and click handlers, while some just queue an event in the window's input.
 * Reading goes two ways: from the objects themselves, whose values are turned into text, or from
 * the drawn screen, which is rendered first so that the cells match the objects' present state.
 */
#include "platform/intuition/testing.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

#include <climits>
#include <cwchar>

#include "platform/intuition/description.h"
#include "platform/intuition/marked_text.h"
#include "platform/intuition/terminal/gadgets.h"
#include "platform/intuition/terminal/layout.h"
#include "platform/intuition/terminal/listbrowser.h"
#include "platform/intuition/terminal/screen.h"
#include "platform/intuition/terminal/terminal_testing.h"

namespace intuition {

namespace {

WindowObject* window_of(Object* object) { return as_kind<WindowObject>(object); }

// The window is raised before the focus moves: raising ends the edit in the window that was active
// until then. For a window already on top, raise_window does nothing.
void take_focus(Object* gadget) {
    raise_window(gadget->window);
    gadget->window->move_focus(gadget);
}

// The bytes are those of the LC_CTYPE locale, so they are UTF-8 where that locale is.
std::string utf8(const std::wstring& text) {
    std::string bytes;
    std::mbstate_t state{};
    for (wchar_t character : text) {
        char buffer[MB_LEN_MAX];
        std::size_t length = std::wcrtomb(buffer, character, &state);
        // wcrtomb returns -1 as a size_t for a character the locale cannot write; appending that
        // many bytes would fail, so the character is left out.
        bytes.append(buffer, length == static_cast<std::size_t>(-1) ? 0 : length);
    }
    return bytes;
}

// A line-drawing character as the screen keeps it, in Unicode.
wchar_t line_drawing(wchar_t character) {
    // The alternate character set names its line pieces by ASCII letters. The four corners and the
    // two straight lines are translated; another character comes back as it is.
    const struct {
        wchar_t kept;
        wchar_t shown;
    } lines[] = {{L'l', L'┌'}, {L'k', L'┐'}, {L'm', L'└'},
                 {L'j', L'┘'}, {L'q', L'─'}, {L'x', L'│'}};
    for (const auto& line : lines) {
        if (line.kept == character) {
            return line.shown;
        }
    }
    return character;
}

std::vector<std::string> tabs_of(const ClickTab* strip) {
    std::vector<std::string> tabs;
    for (int tab = 0; tab < strip->count(); ++tab) {
        tabs.push_back(strip->tab_text(tab));
    }
    return tabs;
}

std::vector<DescribedColumn> columns_of(const ListBrowser* list) {
    std::vector<DescribedColumn> columns;
    for (const Column& column : list->columns()) {
        // A column may have a null title, from which no std::string can be made; it is described
        // as an empty one.
        columns.push_back({column.title != nullptr ? column.title : "", column.width_percent});
    }
    return columns;
}

// Reads a field or number field into `out`.
void read_field(const TextField* field, Described* out) {
    out->limit = static_cast<int>(field->limit());
    out->hidden = field->is_hidden();
    out->reports = field->reports();
    out->text = field->bytes();
}

void read_number(const IntegerField* number, Described* out) {
    out->lowest = number->lowest();
    out->highest = number->highest();
    out->number = number->number();
}

void read_list(const ListBrowser* list, Described* out) {
    out->columns = columns_of(list);
    out->titles = list->has_titles();
    // For a list the number is its count of rows, not the selected one.
    out->number = list->row_count();
}

// What the description tells of one object, read by its kind.
Described read_object(const Object* object) {
    // Which members are filled depends on the kind, and the rest keep their defaults. The number
    // in particular changes its meaning: the value of a number field, the current tab of a strip,
    // the rows of a list.
    Described out;
    out.kind = object->kind();
    out.id = object->id;
    out.label = object->name;
    out.disabled = object->is_disabled();
    // The casts below are unchecked and rely on each object naming its own kind truthfully. A new
    // kind needs a case here before more than its common members are described.
    switch (object->kind()) {
        case Kind::WINDOW: out.text = static_cast<const WindowObject*>(object)->title; break;
        case Kind::GROUP:
            out.vertical = static_cast<const Group*>(object)->is_vertical();
            out.text = static_cast<const Group*>(object)->frame_label;
            break;
        case Kind::CLICKTAB:
            out.tabs = tabs_of(static_cast<const ClickTab*>(object));
            out.number = static_cast<const ClickTab*>(object)->current();
            break;
        case Kind::BUTTON: out.text = static_cast<const Button*>(object)->marked_text(); break;
        case Kind::CHECKBOX: {
            const CheckBox* box = static_cast<const CheckBox*>(object);
            out.text = box->text;
            out.on = box->checked;
            out.reports = box->reports();
            break;
        }
        case Kind::STRING: read_field(static_cast<const TextField*>(object), &out); break;
        case Kind::INTEGER: read_number(static_cast<const IntegerField*>(object), &out); break;
        case Kind::LISTBROWSER: read_list(static_cast<const ListBrowser*>(object), &out); break;
        default: break;
    }
    return out;
}

}  // namespace

void queue_input(Object* window_object, std::uint32_t event) {
    window_of(window_object)->input.queue(event);
}

void focus(Object* gadget) { take_focus(gadget); }

// The click goes to the button itself, at the first column and line of its place; it is not looked
// up by position, and this function does not move the focus.
void press(Object* button) {
    raise_window(button->window);
    button->click(button->place.x, button->place.y);
}

void press_shortcut(Object* window_object, char letter) {
    raise_window(window_of(window_object));
    press_shortcut_in(window_of(window_object), letter);
}

void type_text(Object* string_gadget, const char* text) {
    take_focus(string_gadget);
    as_kind<TextField>(string_gadget)->replace_typed(text);
}

void end_edit(Object* string_gadget) {
    take_focus(string_gadget);
    as_kind<TextField>(string_gadget)->end_edit(EditEnd::RETURN_PRESSED);
}

// The number goes in as decimal text, -5 as "-5", and the edit is then ended as by Return, so the
// field takes it the way it takes typing.
void enter_number(Object* integer_gadget, std::int32_t number) {
    take_focus(integer_gadget);
    IntegerField* field = as_kind<IntegerField>(integer_gadget);
    field->replace_typed(std::to_string(number));
    field->end_edit(EditEnd::RETURN_PRESSED);
}

void click_checkbox(Object* checkbox) {
    take_focus(checkbox);
    as_kind<CheckBox>(checkbox)->toggle();
}

void choose_row(Object* listbrowser, int row) {
    take_focus(listbrowser);
    as_kind<ListBrowser>(listbrowser)->choose(row);
}

void choose_tab(Object* clicktab, int tab) {
    take_focus(clicktab);
    as_kind<ClickTab>(clicktab)->choose(tab);
}

// This just queues the event; the window is not closed here.
void close_window(Object* window_object) {
    window_of(window_object)->input.queue(WMHI_CLOSEWINDOW);
}

// take_key is told no window, so the one whose page is to turn must be active first. A direction
// of 0 counts as backwards.
void turn_page(Object* window_object, int direction) {
    raise_window(window_of(window_object));
    take_key(direction > 0 ? Key::NEXT_PAGE : Key::PREVIOUS_PAGE);
}

bool is_enabled(Object* gadget) { return !gadget->is_disabled(); }

bool is_open(Object* window_object) { return window_of(window_object)->is_open; }

std::string title_of(Object* window_object) { return window_of(window_object)->title; }

// Kinds other than these three give an empty text, the same as an empty text field does.
std::string text_shown(Object* gadget) {
    switch (gadget->kind()) {
        case Kind::INTEGER: return std::to_string(static_cast<IntegerField*>(gadget)->number());
        case Kind::STRING: return static_cast<TextField*>(gadget)->bytes();
        case Kind::CHECKBOX: return static_cast<CheckBox*>(gadget)->checked ? "on" : "off";
        default: return "";
    }
}

std::vector<std::string> rows_of(Object* listbrowser) {
    ListBrowser* list = as_kind<ListBrowser>(listbrowser);
    std::vector<std::string> rows;
    for (int index = 0; index < list->row_count(); ++index) {
        const ListBrowserNode* node = list->row(index);
        std::string row;
        for (int column = 0; column < node->column_count; ++column) {
            // The separator goes before each column but the first, so an empty middle column stays
            // visible as "a||c". The parentheses are needed because + binds tighter than the
            // conditional.
            row += (column > 0 ? "|" : "") + std::string(row_text(node, column));
        }
        rows.push_back(row);
    }
    return rows;
}

int selected_row(Object* listbrowser) { return as_kind<ListBrowser>(listbrowser)->selected_row(); }

int current_tab(Object* clicktab) { return as_kind<ClickTab>(clicktab)->current(); }

std::string requester_of(Object* window_object) {
    WindowObject* window = window_of(window_object);
    if (!window->has_requester) {
        return "";
    }
    return requester_text(window->requester.title, window->requester.body,
                          window->requester.buttons);
}

// The button is found by name and its index passed straight on, so neither the chosen button nor
// the stacking order is consulted here. Without a requester nothing happens.
void answer_requester(Object* window_object, const char* name) {
    WindowObject* window = window_of(window_object);
    if (!window->has_requester) {
        return;
    }
    window->press_requester_button(static_cast<int>(button_named(window->requester.buttons, name)));
}

// The keys go to take_key, which is told no window, and nothing is raised here: the window with
// the requester has to be the active one already.
void escape_requester(Object* window_object) {
    if (window_of(window_object)->has_requester) {
        take_key(Key::ESCAPE);
        take_key(Key::ESCAPE);
    }
}

// describe_tree is handed read_object to learn about the objects, so a change to what the terminal
// reports belongs in read_object.
std::string describe(Object* window_object) {
    std::string out;
    describe_tree(static_cast<const Object*>(window_object), 0, read_object, &out);
    return out;
}

// The old refusal is forgotten before the key is handled. The other way round, a refusal that this
// very key causes would be wiped out before the help line could show it.
void send_key(KeyPress key) {
    forget_refusal();
    take_key(key);
}

void send_alt_key(KeyPress key) {
    forget_refusal();
    take_alt_key(key);
}

void send_click(int x, int y) { handle_click(x, y); }

// resize_term takes the lines first, the reverse of this function's order. It must come before
// screen_resized, which lays the windows out by the size of stdscr.
void resize_screen(int columns, int lines) {
    resize_term(lines, columns);
    screen_resized();
}

// Rendering comes first because curscr, the library's picture of the terminal, is brought up to
// date by the doupdate in it. The position is in columns and lines of the screen and is filled in
// even when the cursor is hidden.
bool screen_cursor(int* x, int* y) {
    render();
    *x = getcurx(curscr);
    *y = getcury(curscr);
    return cursor_shown();
}

std::vector<std::string> screen_lines() {
    render();
    std::vector<std::string> lines;
    for (int y = 0; y < getmaxy(curscr); ++y) {
        std::wstring line;
        for (int x = 0; x < getmaxx(curscr); ++x) {
            cchar_t cell;
            // A cell can hold a character with combining ones after it; the extra element leaves
            // room for the closing null.
            wchar_t text[CCHARW_MAX + 1] = {};
            attr_t attributes = 0;
            short pair = 0;
            mvwin_wch(curscr, y, x, &cell);
            getcchar(&cell, text, &attributes, &pair, nullptr);
            // An empty cell counts as a blank, so that the characters after it keep their columns.
            // Of a combined character just the first part is kept.
            wchar_t shown = text[0] != L'\0' ? text[0] : L' ';
            // The attribute decides, not the letter: an ordinary "q" in a label must stay a "q",
            // while one from the alternate set is a horizontal line.
            line += (attributes & A_ALTCHARSET) ? line_drawing(shown) : shown;
        }
        while (!line.empty() && line.back() == L' ') {
            line.pop_back();
        }
        // A blank line is added as an empty string, so an index into the result is still the line
        // on the screen.
        lines.push_back(utf8(line));
    }
    return lines;
}

// This is the top of the window stack, so it changes as windows are raised, lowered, opened or
// closed, and is null when none is open.
Object* active_window_object() { return active_window(); }

Object* focused_gadget(Object* window_object) { return window_of(window_object)->focused(); }

}  // namespace intuition
