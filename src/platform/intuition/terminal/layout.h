// Layout groups, page groups and tab strips.
#pragma once

#include <string>
#include <vector>

#include "platform/intuition/terminal/gadgets.h"

namespace intuition {

// Places its children in one column or one row, optionally inside a labelled frame. minimum() and
// the arrange methods count the same gaps, labels and frame, so a change to one needs the other.
class Group : public Object {
public:
    Kind kind() const override { return Kind::GROUP; }
    struct Entry {
        Object* object;
        Label* label;  // none for a child without one
        // Keeps its minimum size along the group's direction; the other children share the spare
        // room.
        bool fixed;
    };

    Group(const LayoutSpec& spec, std::vector<Entry> entries);

    Size minimum() const override;
    void arrange(const Rect& area) override;
    void draw(Canvas& canvas) const override;

    std::string frame_label;  // empty for a group without a frame
    const std::vector<Entry>& entries() const { return entries_; }
    bool is_vertical() const { return vertical_; }

private:
    Rect inside(const Rect& area) const;
    int label_width() const;
    int child_width(const Entry& entry) const;
    void arrange_vertically(const Rect& area);
    void arrange_horizontally(const Rect& area);

    std::vector<Entry> entries_;
    bool vertical_;
    // Evens out the widths of fixed children in a horizontal group; a vertical one doesn't look at
    // it.
    bool even_size_;
};

// Stacks its children as pages in one area, of which only the one at `current` is visible.
class PageGroup : public Object {
public:
    Kind kind() const override { return Kind::PAGES; }
    Size minimum() const override;
    void arrange(const Rect& area) override;
    bool is_visible_child(const Object* child) const override;

    std::size_t current = 0;
};

// A row of tabs above a PageGroup. It keeps no choice of its own: current() reads the page
// group's, so tabs and pages can't disagree.
class ClickTab : public Object {
public:
    Kind kind() const override { return Kind::CLICKTAB; }
    ClickTab(std::initializer_list<const char*> tabs, PageGroup* pages);

    Size minimum() const override;
    void arrange(const Rect& area) override;
    void draw(Canvas& canvas) const override;
    bool takes_focus() const override { return true; }
    KeyResult key(KeyPress key) override;
    void click(int x, int y) override;
    bool cursor(int* x, int* y) const override;

    int current() const { return static_cast<int>(pages_->current); }
    int count() const { return static_cast<int>(tabs_.size()); }
    const std::string& tab_text(int tab) const { return tabs_[static_cast<std::size_t>(tab)]; }
    // Shows page `tab`, as a person chooses it.
    void choose(int tab);

private:
    int tab_x(int tab) const;

    std::vector<std::string> tabs_;
    // Also adopted as a child in the constructor, so it is part of the object tree as well.
    PageGroup* pages_;
};

}  // namespace intuition
