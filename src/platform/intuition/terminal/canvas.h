// Drawing into one window of the terminal: texts of bytes, lines and
// frames, clipped to the window. A byte shows as the ISO-8859-1 character
// of its number where the locale's character set has it, else as "?"; a
// control byte shows as "?" too.
#pragma once

#include <string_view>

struct _win_st;  // the library's window

namespace intuition {

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(int px, int py) const {
        return px >= x && py >= y && px < x + width && py < y + height;
    }
};

// Styles, combined with |.
enum Style : unsigned {
    PLAIN = 0,
    BOLD = 1,
    REVERSE = 2,
    UNDERLINE = 4,
    DIM = 8,
};

class Canvas {
public:
    explicit Canvas(_win_st* window) : window_(window) {}

    // `bytes` from column x of line y, in at most `room` columns.
    void text(int x, int y, std::string_view bytes, unsigned style, int room);
    // `count` copies of `byte`.
    void fill(int x, int y, int count, char byte, unsigned style);
    void horizontal_line(int x, int y, int count, unsigned style);
    // A box along the edge of `area`, with `title` in its top line.
    void frame(const Rect& area, std::string_view title, unsigned title_style);

private:
    _win_st* window_;
};

// From now on a byte above 159 shows as its character where the locale's
// character set has it (UTF-8 has all, ISO-8859-1 too), else as "?"; and
// frames are drawn with Unicode's lines when the terminal speaks UTF-8
// (`wide`). Call it once the locale is set.
void set_wide_characters(bool wide);

}  // namespace intuition
