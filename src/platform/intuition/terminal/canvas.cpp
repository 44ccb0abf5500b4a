/*
 * Draws byte texts, lines and frames into a curses window, cell by cell. Each cell is tested
 * against the window's size before it is put there, so callers may pass places partly or wholly
 * outside. Texts and frame sides depend on a flag and a table that set_wide_characters fills;
 * until it has run, bytes from 0xa0 up show as "?" and sides come from the line-drawing set.
 */
#include "platform/intuition/terminal/canvas.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

#include <algorithm>
#include <climits>
#include <cwchar>

namespace intuition {

namespace {

bool wide_characters = false;
// Whether each byte from 0xa0 up shows as its character: whether the
// locale's character set has it.
bool shown_bytes[0x100 - 0xa0] = {};

attr_t attributes(unsigned style) {
    attr_t made = A_NORMAL;
    if (style & BOLD) {
        made |= A_BOLD;
    }
    if (style & REVERSE) {
        made |= A_REVERSE;
    }
    if (style & UNDERLINE) {
        made |= A_UNDERLINE;
    }
    if (style & DIM) {
        made |= A_DIM;
    }
    return made;
}

// A byte that passes is its own wide character, since ISO-8859-1 has the numbers of Unicode's
// first 256 characters. For 0xe9 the table is asked at 0x49.
wchar_t shown_character(unsigned char byte) {
    if (byte < 0x20 || (byte >= 0x7f && byte < 0xa0)) {
        return L'?';
    }
    if (byte >= 0xa0 && !shown_bytes[byte - 0xa0]) {
        return L'?';
    }
    return static_cast<wchar_t>(byte);
}

void put(WINDOW* window, int x, int y, wchar_t character, attr_t attribute) {
    wchar_t text[2] = {character, L'\0'};
    cchar_t cell;
    setcchar(&cell, text, attribute, 0, nullptr);
    mvwadd_wch(window, y, x, &cell);
}

// A side of a frame. A UTF-8 terminal draws it as its own character: in
// the line-drawing set, every side would switch the set on and off again,
// with the attributes, some ten bytes a side.
void vertical_line(WINDOW* window, int x, int y) {
    if (wide_characters) {
        put(window, x, y, L'\u2502', A_NORMAL);
    } else {
        mvwaddch(window, y, x, ACS_VLINE);
    }
}

bool inside(WINDOW* window, int x, int y) {
    return x >= 0 && y >= 0 && x < getmaxx(window) && y < getmaxy(window);
}

}  // namespace

void set_wide_characters(bool wide) {
    wide_characters = wide;
    for (int byte = 0xa0; byte <= 0xff; ++byte) {
        char bytes[MB_LEN_MAX];
        std::mbstate_t state{};
        // wcrtomb returns -1 for a character that the locale cannot encode. The state is new for
        // each byte, so a failed conversion does not affect the next.
        std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(byte), &state);
        shown_bytes[byte - 0xa0] = length != static_cast<std::size_t>(-1);
    }
}

void Canvas::text(int x, int y, std::string_view bytes, unsigned style, int room) {
    attr_t attribute = attributes(style);
    int column = 0;
    for (char byte : bytes) {
        if (column >= room) {
            break;
        }
        if (inside(window_, x + column, y)) {
            put(window_, x + column, y, shown_character(static_cast<unsigned char>(byte)),
                attribute);
        }
        // Clipped bytes count as well: a text at x = -2 shows from its third byte on, and `room`
        // is measured from x, not from the window's edge.
        ++column;
    }
}

void Canvas::fill(int x, int y, int count, char byte, unsigned style) {
    attr_t attribute = attributes(style);
    for (int i = 0; i < count; ++i) {
        if (inside(window_, x + i, y)) {
            // The byte skips shown_character here, so `byte` should be printable ASCII, such as a
            // space or a dot.
            put(window_, x + i, y, static_cast<wchar_t>(byte), attribute);
        }
    }
}

void Canvas::horizontal_line(int x, int y, int count, unsigned style) {
    attr_t attribute = attributes(style);
    for (int i = 0; i < count; ++i) {
        if (inside(window_, x + i, y)) {
            mvwaddch(window_, y, x + i, ACS_HLINE | attribute);
        }
    }
}

void Canvas::frame(const Rect& area, std::string_view title, unsigned title_style) {
    int right = area.x + area.width - 1;
    int bottom = area.y + area.height - 1;
    for (int y = area.y + 1; y < bottom; ++y) {
        for (int x : {area.x, right}) {
            if (inside(window_, x, y)) {
                vertical_line(window_, x, y);
            }
        }
    }
    horizontal_line(area.x + 1, area.y, area.width - 2, PLAIN);
    horizontal_line(area.x + 1, bottom, area.width - 2, PLAIN);
    // Built on every call, because curses fills in the ACS_ values only when it starts.
    const chtype corners[4][3] = {
        {ACS_ULCORNER, 0, 0}, {ACS_URCORNER, 1, 0}, {ACS_LLCORNER, 0, 1}, {ACS_LRCORNER, 1, 1}};
    for (const auto& corner : corners) {
        int x = corner[1] != 0 ? right : area.x;
        int y = corner[2] != 0 ? bottom : area.y;
        if (inside(window_, x, y)) {
            mvwaddch(window_, y, x, corner[0]);
        }
    }
    if (!title.empty()) {
        int room = area.width - 4;
        int length = static_cast<int>(title.size()) + 2;
        // The title is centred with a space on each side. In a width of 20, a title of 6 bytes
        // takes 8 columns and starts at area.x + 6. One of 20 bytes does not fit: it starts at
        // area.x + 1 and is cut to 14.
        int start = area.x + 1 + (length < room ? (area.width - 2 - length) / 2 : 0);
        fill(start, area.y, 1, ' ', title_style);
        text(start + 1, area.y, title, title_style, room - 2);
        int shown = std::min(static_cast<int>(title.size()), std::max(room - 2, 0));
        fill(start + 1 + shown, area.y, 1, ' ', title_style);
    }
}

}  // namespace intuition
