/*
 * Shows rows in columns, scrolls them and lets a person select one. Three row numbers carry the
 * state: the selected row (-1 for none), the cursor that keys move from, and the top row in view.
 * Keys and clicks both end in choose(), which moves cursor and view and reports a changed
 * selection, while select_row() sets the same state silently. The rows are looked up afresh at
 * each use, so the list may shrink in between; settle_view() then brings cursor and view back onto
 * it.
 */
#include "platform/intuition/terminal/listbrowser.h"

#include <algorithm>

#include "platform/intuition/terminal/keys.h"
#include "platform/intuition/terminal/window_object.h"

namespace intuition {

namespace {

ListBrowser* as_listbrowser(Object* object) { return as_kind<ListBrowser>(object); }

}  // namespace

ListBrowser::ListBrowser(std::initializer_list<Column> columns, bool column_titles)
    : columns_(columns), titles_(column_titles) {}

// Wide enough that each column's share holds three characters (or its
// shorter title); a title line and four rows high.
Size ListBrowser::minimum() const {
    int width = 0;
    for (const Column& column : columns_) {
        int title =
            column.title != nullptr ? static_cast<int>(std::string_view(column.title).size()) : 3;
        int needed = std::min(title, 3) + 1;
        // Turns the cells a column needs into the whole width that gives it them: a title of 4
        // letters needs min(4, 3) + 1 = 4 cells, which at 25 percent takes 16. The inner max keeps
        // a column of 0 percent from dividing by zero.
        width = std::max(width, needed * 100 / std::max(column.width_percent, 1));
    }
    return {width + 2, (titles_ ? 1 : 0) + 4};
}

int ListBrowser::visible_rows() const { return std::max(place.height - (titles_ ? 1 : 0), 1); }

std::vector<Rect> ListBrowser::column_places() const {
    std::vector<Rect> places;
    int room = std::max(place.width - 2, 0);
    int x = place.x + 1;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        // The last column takes what is left, so cells lost to rounding stay in use: a room of 50
        // at 33 percent each gives 16, 16 and 18.
        int width = i + 1 == columns_.size() ? place.x + 1 + room - x
                                             : room * columns_[i].width_percent / 100;
        places.push_back({x, 0, std::max(width - 1, 0), 1});
        x += width;
    }
    return places;
}

void ListBrowser::scroll_to(int row) {
    int visible = visible_rows();
    // Scrolls no further than needed: with 4 rows in view from 0, row 9 makes the top 6.
    if (row < top_) {
        top_ = row;
    } else if (row >= top_ + visible) {
        top_ = row - visible + 1;
    }
    // Leaves no blank lines below the last row while rows are hidden above; a list shorter than
    // the view starts at 0.
    top_ = std::clamp(top_, 0, std::max(row_count() - visible, 0));
}

void ListBrowser::draw(Canvas& canvas) const {
    std::vector<Rect> places = column_places();
    unsigned dim = is_disabled() ? DIM : PLAIN;
    if (titles_) {
        canvas.fill(place.x, place.y, place.width, ' ', BOLD | UNDERLINE | dim);
        for (std::size_t i = 0; i < columns_.size(); ++i) {
            const char* title = columns_[i].title != nullptr ? columns_[i].title : "";
            canvas.text(places[i].x, place.y, title, BOLD | UNDERLINE | dim, places[i].width);
        }
    }
    int visible = visible_rows();
    for (int line = 0; line < visible && top_ + line < row_count(); ++line) {
        int index = top_ + line;
        int y = first_row_line() + line;
        unsigned style = (index == selected_ ? REVERSE : PLAIN) | dim;
        canvas.fill(place.x, y, place.width, ' ', style);
        if (has_focus() && index == cursor_) {
            canvas.text(place.x, y, ">", style, 1);
        }
        const ListBrowserNode* node = row(index);
        // A row may have fewer columns than the browser; the rest stay blank.
        for (std::size_t i = 0; i < columns_.size() && static_cast<int>(i) < node->column_count;
             ++i) {
            canvas.text(places[i].x, y, row_text(node, static_cast<int>(i)), style,
                        places[i].width);
        }
    }
    // The outermost columns are left free by column_places(): the left one for the cursor mark,
    // this one for the scroll marks.
    int right = place.x + place.width - 1;
    if (top_ > 0) {
        canvas.text(right, first_row_line(), "^", BOLD, 1);
    }
    if (top_ + visible < row_count()) {
        canvas.text(right, first_row_line() + visible - 1, "v", BOLD, 1);
    }
}

KeyResult ListBrowser::key(KeyPress key) {
    keep_cursor_on_a_row();
    int last = row_count() - 1;
    int target = cursor_;
    if (key == Key::UP) {
        // With nothing selected, the first Up or Down selects the cursor's own row instead of
        // passing over it.
        target = selected_ < 0 ? cursor_ : cursor_ - 1;
    } else if (key == Key::DOWN) {
        target = selected_ < 0 ? cursor_ : cursor_ + 1;
    } else if (key == Key::PAGE_UP) {
        target = cursor_ - visible_rows();
    } else if (key == Key::PAGE_DOWN) {
        target = cursor_ + visible_rows();
    } else if (key == Key::HOME) {
        target = 0;
    } else if (key == Key::END) {
        target = last;
    } else if (key != Key::RETURN && key != ' ') {
        // Return and space get past this with `target` still on the cursor, and so select its row.
        return KeyResult::IGNORED;
    }
    // In an empty list the keys are still taken, but choose nothing.
    if (last >= 0) {
        choose(std::clamp(target, 0, last));
    }
    return KeyResult::TAKEN;
}

void ListBrowser::click(int, int y) {
    window->move_focus(this);
    int index = top_ + y - first_row_line();
    // A click on the titles or below the last row only moves the focus.
    if (y >= first_row_line() && index < row_count()) {
        choose(index);
    }
}

bool ListBrowser::cursor(int* x, int* y) const {
    *x = place.x;
    *y = first_row_line() + std::max(cursor_ - top_, 0);
    return true;
}

void ListBrowser::keep_cursor_on_a_row() {
    cursor_ = std::clamp(cursor_, 0, std::max(row_count() - 1, 0));
}

void ListBrowser::settle_view() {
    // The cursor must be on a row before the view follows it, or the view would scroll towards a
    // row that is gone.
    keep_cursor_on_a_row();
    scroll_to(cursor_);
}

void ListBrowser::select_row(int row) {
    // A row outside the list clears the selection and leaves cursor and view where they are.
    selected_ = row >= 0 && row < row_count() ? row : -1;
    if (selected_ >= 0) {
        cursor_ = selected_;
        scroll_to(selected_);
    }
}

void ListBrowser::choose(int row) {
    if (is_disabled() || row < 0 || row >= row_count()) {
        return;
    }
    cursor_ = row;
    scroll_to(row);
    // Choosing the selected row again moves the view but reports nothing. The new row is stored
    // before report(), so that selected_row() already answers with it.
    if (row != selected_) {
        selected_ = row;
        report();
    }
}

Object* NewListBrowser(int id, std::initializer_list<Column> columns, bool column_titles) {
    if (!object_may_be_made()) {
        return nullptr;
    }
    ListBrowser* browser = new ListBrowser(columns, column_titles);
    browser->id = id;
    return browser;
}

ShownList* shown_list_of(Object* listbrowser) { return as_listbrowser(listbrowser); }

void make_visible(Object* listbrowser, int index) {
    // A negative index leaves the view alone. Neither cursor nor selection moves with the
    // scrolling.
    if (index >= 0) {
        as_listbrowser(listbrowser)->scroll_to(index);
    }
}

}  // namespace intuition
