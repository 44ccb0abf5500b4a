// The list browser: a view over a list of rows whose column texts it reads
// straight from the rows, when it draws them. A row chosen by a person
// (keys or mouse) reports a gadget-up; a row the program selects does not.
#pragma once

#include <vector>

#include "platform/intuition/listbrowser_node.h"
#include "platform/intuition/shown_list.h"
#include "platform/intuition/terminal/objects.h"

namespace intuition {

class ListBrowser : public Object, public ShownList {
public:
    ListBrowser(std::initializer_list<Column> columns, bool column_titles);
    Kind kind() const override { return Kind::LISTBROWSER; }

    Size minimum() const override;
    // Keeps the cursor on a row, and that row in view.
    void settle_view() override;
    void draw(Canvas& canvas) const override;
    bool takes_focus() const override { return true; }
    KeyResult key(KeyPress key) override;
    void click(int x, int y) override;
    bool cursor(int* x, int* y) const override;

    int selected_row() const override { return selected_; }
    void select_row(int row) override;
    // Selects `row` as a person does: reports when the selection changes.
    void choose(int row);
    void scroll_to(int row);
    const std::vector<Column>& columns() const { return columns_; }
    bool has_titles() const { return titles_; }

private:
    // Keeps the cursor on a row of the list shown, which may have fewer
    // rows than the list before.
    void keep_cursor_on_a_row();
    int first_row_line() const { return place.y + (titles_ ? 1 : 0); }
    int visible_rows() const;
    // The columns' start and width inside the place.
    std::vector<Rect> column_places() const;

    std::vector<Column> columns_;
    bool titles_;
    int selected_ = -1;
    int cursor_ = 0;
    int top_ = 0;
};

}  // namespace intuition
