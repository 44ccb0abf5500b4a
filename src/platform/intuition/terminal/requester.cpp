/*
 * Works out where a message box and its buttons stand, draws them, and turns keys and clicks into
 * the index of a button. Nothing of the layout is kept: box() wraps the body anew for the frame it
 * is given, and draw, cursor and button_at start from that box and button_columns, so a click
 * lands on what was drawn. Just the choice changes between calls: take_key moves it or returns a
 * button's index for the caller to act on. Widths are counted in bytes.
 */
#include "platform/intuition/terminal/requester.h"

#include <algorithm>
#include <cctype>

#include "platform/intuition/marked_text.h"

namespace intuition {

namespace {

// Columns between the window's edge and the box, and between the box's edge
// and its text.
constexpr int MARGIN = 2;
// Lines of the box besides its text: the frame's two, a blank line above
// and below the text, the buttons.
constexpr int EXTRA_LINES = 5;

// A button as shown, "< Text >", without its "_".
std::string shown_button(const std::string& marked) {
    std::string text = marked;
    text.erase(std::remove(text.begin(), text.end(), '_'), text.end());
    return "< " + text + " >";
}

// A gap is added after each button and the last one taken off again: "_Yes" and "_No" are shown as
// "< Yes >" and "< No >", so 7 + 2 + 6 + 2 - 2 = 15.
int buttons_width(const std::vector<std::string>& buttons) {
    int width = 0;
    for (const std::string& button : buttons) {
        width += static_cast<int>(shown_button(button).size()) + MARGIN;
    }
    return width - MARGIN;
}

// The lines of the body that a window of `frame`'s width shows.
std::vector<std::string> body_lines(const Requester& requester, const Rect& frame) {
    // The margins count twice on each side, outside the box and inside it, so a frame of 80 leaves
    // 72. The width must stay at least 1: with 0, add_line would cut off nothing and never end.
    return wrap_text(requester.body, std::max(frame.width - 2 * MARGIN - 2 * MARGIN, 1));
}

// The column of each button in the box's line of buttons, from the box's left.
std::vector<int> button_columns(const Requester& requester, int box_width) {
    std::vector<int> columns;
    // The row is centred: in a box of 24 the 15 columns of Yes and No start at (24 - 15) / 2 = 4,
    // and the second button at 4 + 7 + 2 = 13.
    int x = (box_width - buttons_width(requester.buttons)) / 2;
    for (const std::string& button : requester.buttons) {
        columns.push_back(x);
        x += static_cast<int>(shown_button(button).size()) + MARGIN;
    }
    return columns;
}

// With a width of 5, "ab cdefghi" becomes "ab", "cdefg" and "hi". An empty paragraph still adds
// one empty line, which keeps the blank lines of a text.
void add_line(std::vector<std::string>* lines, const std::string& paragraph, int width) {
    std::size_t start = 0;
    while (paragraph.size() - start > static_cast<std::size_t>(width)) {
        // The search starts one byte past the line, so that a word that fills the width exactly
        // keeps its place when a space follows it.
        std::size_t space = paragraph.rfind(' ', start + static_cast<std::size_t>(width));
        // A space at or before the start belongs to what is already cut; breaking there would add
        // an empty line or go backwards.
        bool at_space = space != std::string::npos && space > start;
        std::size_t end = at_space ? space : start + static_cast<std::size_t>(width);
        lines->push_back(paragraph.substr(start, end - start));
        // The space at a break is dropped, while a cut inside a word loses no byte.
        start = at_space ? end + 1 : end;
    }
    lines->push_back(paragraph.substr(start));
}

}  // namespace

std::vector<std::string> wrap_text(const std::string& text, int width) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        add_line(&lines, text.substr(start, end - start), width);
    }
    // What follows the last newline is a line too, even when empty: "a\n" gives "a" and "".
    add_line(&lines, text.substr(start), width);
    return lines;
}

Requester::Requester(std::string title, std::string body, const char* buttons, int answer_id)
    : title(std::move(title)),
      body(std::move(body)),
      buttons(split_buttons(buttons)),
      answer_id(answer_id) {
    // The parameter hides the member of the same name, hence "this". The last button is also the
    // one Escape presses.
    chosen = static_cast<int>(this->buttons.size()) - 1;
}

// The widest of title, buttons and body lines decides the width. With 20 as the widest and one
// body line, the box is 24 by 6, and in a frame of 80 by 24 it stands at (28, 9). The frame's own
// position is not added.
Rect Requester::box(const Rect& frame) const {
    std::vector<std::string> lines = body_lines(*this, frame);
    int content = std::max(static_cast<int>(title.size()) + MARGIN, buttons_width(buttons));
    for (const std::string& line : lines) {
        content = std::max(content, static_cast<int>(line.size()));
    }
    int width = std::min(content + 2 * MARGIN, frame.width);
    int height = std::min(static_cast<int>(lines.size()) + EXTRA_LINES, frame.height);
    return {(frame.width - width) / 2, (frame.height - height) / 2, width, height};
}

void Requester::draw(Canvas& canvas, const Rect& frame, bool active) const {
    Rect area = box(frame);
    for (int y = area.y; y < area.y + area.height; ++y) {
        canvas.fill(area.x, y, area.width, ' ', PLAIN);
    }
    canvas.frame(area, title, active ? BOLD | REVERSE : BOLD);
    std::vector<std::string> lines = body_lines(*this, frame);
    // When the frame has cut the box's height, the last lines of the body are left out, so that
    // the text never runs into the row of buttons.
    int room = std::max(area.height - EXTRA_LINES, 0);
    for (int i = 0; i < std::min(room, static_cast<int>(lines.size())); ++i) {
        canvas.text(area.x + MARGIN, area.y + 2 + i, lines[i], PLAIN, area.width - 2 * MARGIN);
    }
    std::vector<int> columns = button_columns(*this, area.width);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        std::string shown = shown_button(buttons[i]);
        unsigned style = active && static_cast<int>(i) == chosen ? REVERSE : PLAIN;
        canvas.text(area.x + columns[i], area.y + area.height - 2, shown, style,
                    area.width - MARGIN);
        std::size_t mark = buttons[i].find('_');
        if (mark != std::string::npos && mark + 1 < buttons[i].size()) {
            // The marked letter is drawn again over the label. Since the "_" is gone from the
            // shown text, the letter stands at the mark's own index, after the two columns of "<
            // ": for "E_xit" that is 1 + 2 = 3.
            canvas.text(area.x + columns[i] + 2 + static_cast<int>(mark), area.y + area.height - 2,
                        buttons[i].substr(mark + 1, 1), style | UNDERLINE, 1);
        }
    }
}

// The chosen index is used unchecked, so there must be at least one button.
bool Requester::cursor(const Rect& frame, int* x, int* y) const {
    Rect area = box(frame);
    *x = area.x + button_columns(*this, area.width)[chosen] + 2;
    *y = area.y + area.height - 2;
    return true;
}

int Requester::button_at(const Rect& frame, int x, int y) const {
    Rect area = box(frame);
    if (y != area.y + area.height - 2) {
        return -1;
    }
    std::vector<int> columns = button_columns(*this, area.width);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        int left = area.x + columns[i];
        if (x >= left && x < left + static_cast<int>(shown_button(buttons[i]).size())) {
            return static_cast<int>(i);
        }
    }
    // A lone button answers anywhere on its line inside the box; with several, the gaps between
    // them answer nothing.
    return buttons.size() == 1 && x >= area.x && x < area.x + area.width ? 0 : -1;
}

int Requester::take_key(KeyPress key) {
    int count = static_cast<int>(buttons.size());
    if (key == Key::RETURN || key == ' ') {
        return chosen;
    }
    if (key == Key::ESCAPE) {
        return count - 1;
    }
    if (key == Key::LEFT || key == Key::BACK_TAB) {
        // Adding the count first keeps the remainder from going negative: of three buttons, 0
        // moves to (0 + 3 - 1) % 3 = 2. The count must not be 0.
        chosen = (chosen + count - 1) % count;
    } else if (key == Key::RIGHT || key == Key::TAB) {
        chosen = (chosen + 1) % count;
    } else if (key.is_ascii_letter_or_digit()) {
        // A letter gives its button at once and leaves the choice where it was.
        return button_of_letter(static_cast<char>(key.character()));
    }
    return -1;
}

// Just the given letter is lowered here, so the match relies on shortcut_of giving lower case.
// When two buttons share a letter, the first wins.
int Requester::button_of_letter(char letter) const {
    char wanted = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (shortcut_of(buttons[i]) == wanted) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace intuition
