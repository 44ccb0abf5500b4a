// Layout groups, page groups and tab strips.
#include "platform/intuition/terminal/layout.h"

#include <algorithm>

#include "platform/intuition/made_children.h"
#include "platform/intuition/terminal/keys.h"
#include "platform/intuition/terminal/window_object.h"

namespace intuition {

namespace {

// Shares `extra` among `count` parts: part `index` gets its share.
int share(int extra, int count, int index) {
    // Each part gets the whole quotient, and the first `extra % count` parts get one more, so the
    // shares add up to `extra` exactly: 7 among 3 gives 3, 2, 2. No parts give 0 instead of a
    // division by zero.
    return count == 0 ? 0 : extra / count + (index < extra % count ? 1 : 0);
}

}  // namespace

// --- Groups ---------------------------------------------------------------

Group::Group(const LayoutSpec& spec, std::vector<Entry> entries)
    : frame_label(spec.frame_label != nullptr ? spec.frame_label : ""),
      entries_(std::move(entries)),
      vertical_(spec.orientation == LAYOUT_VERTICAL),
      even_size_(spec.even_size) {
    // A label is adopted just ahead of the object it names; the entries keep their own pointers
    // beside the child list, because only they know which label and object belong together.
    for (const Entry& entry : entries_) {
        if (entry.label != nullptr) {
            adopt(entry.label);
        }
        adopt(entry.object);
    }
}

// A frame takes two columns on each side and one row above and below: {0, 0, 20, 10} leaves {2, 1,
// 16, 8}. minimum() adds the same 4 and 2, and the two must change together.
Rect Group::inside(const Rect& area) const {
    if (frame_label.empty()) {
        return area;
    }
    return {area.x + 2, area.y + 1, std::max(area.width - 4, 0), std::max(area.height - 2, 0)};
}

// The column that the labels of a vertical group share: the widest label plus one blank, or 0 when
// no child has a label.
int Group::label_width() const {
    int widest = 0;
    for (const Entry& entry : entries_) {
        if (entry.label != nullptr) {
            widest = std::max(widest, entry.label->minimum().width + 1);
        }
    }
    return widest;
}

// With even sizes, each fixed child is as wide as the widest fixed one; flexible children keep
// their own minimum. Measuring and arranging a row both go through here, so that they agree on the
// widths.
int Group::child_width(const Entry& entry) const {
    int width = entry.object->minimum().width;
    if (even_size_ && entry.fixed) {
        for (const Entry& other : entries_) {
            if (other.fixed) {
                width = std::max(width, other.object->minimum().width);
            }
        }
    }
    return width;
}

Size Group::minimum() const {
    Size size;
    if (vertical_) {
        int labels = label_width();
        for (const Entry& entry : entries_) {
            Size child = entry.object->minimum();
            // Only a labelled child is moved right by the label column; one without a label starts
            // at the group's left edge, as arrange_vertically() places it.
            size.width = std::max(size.width, child.width + (entry.label != nullptr ? labels : 0));
            size.height += child.height;
        }
    } else {
        for (const Entry& entry : entries_) {
            // One blank column stands between neighbours, so none is counted while the row is
            // still empty.
            if (size.width > 0) {
                size.width += 1;
            }
            size.width += child_width(entry);
            if (entry.label != nullptr) {
                size.width += entry.label->minimum().width + 1;
            }
            size.height = std::max(size.height, entry.object->minimum().height);
        }
    }
    if (!frame_label.empty()) {
        // The frame must also hold its own label: one of 10 bytes asks for at least 16 columns,
        // however narrow the children are.
        size.width = std::max(size.width + 4, static_cast<int>(frame_label.size()) + 6);
        size.height += 2;
    }
    return size;
}

void Group::arrange(const Rect& area) {
    place = area;
    if (vertical_) {
        arrange_vertically(inside(area));
    } else {
        arrange_horizontally(inside(area));
    }
}

void Group::arrange_vertically(const Rect& area) {
    int needed = 0;
    int flexible = 0;
    for (const Entry& entry : entries_) {
        needed += entry.object->minimum().height;
        flexible += entry.fixed ? 0 : 1;
    }
    // Room beyond the minimum heights goes to the flexible children. When the area is too low this
    // is 0, and each child still gets its minimum height.
    int extra = std::max(area.height - needed, 0);
    int labels = label_width();
    int y = area.y;
    int index = 0;
    for (const Entry& entry : entries_) {
        int height = entry.object->minimum().height;
        if (!entry.fixed) {
            // `index` counts flexible children only, since share() hands the odd rows to the first
            // indexes; counting fixed children too would lose rows.
            height += share(extra, flexible, index++);
        }
        int x = area.x;
        if (entry.label != nullptr) {
            // The label column includes its trailing blank, which the label itself doesn't get.
            entry.label->arrange({x, y, labels - 1, 1});
            x += labels;
        }
        entry.object->arrange({x, y, std::max(area.x + area.width - x, 0), height});
        y += height;
    }
}

void Group::arrange_horizontally(const Rect& area) {
    int needed = 0;
    int flexible = 0;
    for (const Entry& entry : entries_) {
        needed += child_width(entry) + 1;
        if (entry.label != nullptr) {
            needed += entry.label->minimum().width + 1;
        }
        flexible += entry.fixed ? 0 : 1;
    }
    // `needed` counts a gap after each child, the last one too, and the 1 takes that back. Two
    // flexible children of 5 and 8 in 20 columns: needed is 15, extra is 6, and they become 8 and
    // 11 with one blank between.
    int extra = std::max(area.width - needed + 1, 0);
    int x = area.x;
    int index = 0;
    for (const Entry& entry : entries_) {
        if (entry.label != nullptr) {
            int width = entry.label->minimum().width;
            entry.label->arrange({x, area.y, width, 1});
            x += width + 1;
        }
        int width = child_width(entry);
        if (!entry.fixed) {
            width += share(extra, flexible, index++);
        }
        entry.object->arrange({x, area.y, width, area.height});
        x += width + 1;
    }
}

void Group::draw(Canvas& canvas) const {
    if (!frame_label.empty()) {
        canvas.frame(place, frame_label, is_disabled() ? DIM : BOLD);
    }
    Object::draw(canvas);
}

Object* NewLayout(const LayoutSpec& spec, const std::vector<Child>& children) {
    if (!all_made(children)) {
        return nullptr;
    }
    std::vector<Group::Entry> entries;
    // A failed label only clears this flag and the loop goes on, so that `entries` ends up holding
    // every child and the clean-up below reaches them all.
    bool complete = true;
    for (const Child& child : children) {
        Label* label = nullptr;
        if (child.label != nullptr) {
            label = made<Label>(child.label);
            complete = complete && label != nullptr;
            // The object takes the text of its label as its name.
            child.object->name = child.label;
        }
        entries.push_back({child.object, label, child.fixed});
    }
    if (complete && object_may_be_made()) {
        return new Group(spec, std::move(entries));
    }
    // The children belong to this call even when it fails: they are disposed of along with the
    // labels made so far, so the caller must not use them after a null result.
    for (const Group::Entry& entry : entries) {
        DisposeObject(entry.label);
        DisposeObject(entry.object);
    }
    return nullptr;
}

// --- Page groups ----------------------------------------------------------

Size PageGroup::minimum() const {
    // The largest width and the largest height over all pages, the hidden ones too, so that any
    // page fits once it is shown.
    Size size;
    for (const Object* page : children) {
        Size each = page->minimum();
        size.width = std::max(size.width, each.width);
        size.height = std::max(size.height, each.height);
    }
    return size;
}

void PageGroup::arrange(const Rect& area) {
    place = area;
    // Hidden pages are arranged as well, so changing `current` needs no new layout.
    for (Object* page : children) {
        page->arrange(area);
    }
}

bool PageGroup::is_visible_child(const Object* child) const {
    // With no pages, or `current` past the end, no child counts as visible.
    return current < children.size() && children[current] == child;
}

Object* NewPageGroup(std::initializer_list<Object*> pages) {
    if (!page_group_may_be_made(pages)) {
        return nullptr;
    }
    PageGroup* group = new PageGroup;
    // The order of adoption is the page number that `current` refers to.
    for (Object* page : pages) {
        group->adopt(page);
    }
    return group;
}

// --- Tab strips -----------------------------------------------------------

ClickTab::ClickTab(std::initializer_list<const char*> tabs, PageGroup* pages) : pages_(pages) {
    for (const char* tab : tabs) {
        tabs_.emplace_back(tab);
    }
    adopt(pages);
}

// Each tab is its text between two spaces, inside brackets when chosen.
int ClickTab::tab_x(int tab) const {
    int x = place.x;
    for (int i = 0; i < tab; ++i) {
        // Two bracket cells and two spaces make the 4: after "One" and "Three" the next tab starts
        // 7 + 9 = 16 columns from the left. minimum() and draw() count on the same 4.
        x += static_cast<int>(tabs_[static_cast<std::size_t>(i)].size()) + 4;
    }
    return x;
}

Size ClickTab::minimum() const {
    Size pages = pages_->minimum();
    int row = 0;
    for (const std::string& tab : tabs_) {
        row += static_cast<int>(tab.size()) + 4;
    }
    // The two extra rows are the tabs and the line under them; arrange() starts the pages below
    // both.
    return {std::max(row, pages.width), pages.height + 2};
}

void ClickTab::arrange(const Rect& area) {
    place = area;
    pages_->arrange({area.x, area.y + 2, area.width, std::max(area.height - 2, 0)});
}

void ClickTab::draw(Canvas& canvas) const {
    canvas.horizontal_line(place.x, place.y + 1, place.width, PLAIN);
    for (int tab = 0; tab < count(); ++tab) {
        const std::string& text = tab_text(tab);
        int x = tab_x(tab);
        bool chosen = tab == current();
        // Focus shows as reverse video on the chosen tab's text and its two spaces; the brackets
        // are only bold.
        unsigned style = chosen ? (has_focus() ? BOLD | REVERSE : BOLD) : PLAIN;
        canvas.text(x, place.y, chosen ? "[" : " ", chosen ? BOLD : PLAIN, 1);
        canvas.fill(x + 1, place.y, 1, ' ', style);
        canvas.text(x + 2, place.y, text, style, static_cast<int>(text.size()));
        canvas.fill(x + 2 + static_cast<int>(text.size()), place.y, 1, ' ', style);
        canvas.text(x + 3 + static_cast<int>(text.size()), place.y, chosen ? "]" : " ",
                    chosen ? BOLD : PLAIN, 1);
    }
    Object::draw(canvas);
}

KeyResult ClickTab::key(KeyPress key) {
    if (key == Key::LEFT || key == Key::PREVIOUS_PAGE) {
        // Adding count() - 1 steps back without going negative: from tab 0 of 3, (0 + 2) % 3 is 2,
        // the last tab.
        choose((current() + count() - 1) % count());
    } else if (key == Key::RIGHT || key == Key::NEXT_PAGE) {
        choose((current() + 1) % count());
    } else {
        return KeyResult::IGNORED;
    }
    return KeyResult::TAKEN;
}

void ClickTab::click(int x, int y) {
    if (y != place.y) {
        return;
    }
    // Going from the right, the first tab that starts at or before `x` is the one hit, so no right
    // edge is needed. A click beyond the last tab therefore chooses that tab.
    for (int tab = count() - 1; tab >= 0; --tab) {
        if (x >= tab_x(tab)) {
            window->move_focus(this);
            choose(tab);
            return;
        }
    }
}

// The cursor stands on the first character of the chosen tab's text, past the bracket and the
// space.
bool ClickTab::cursor(int* x, int* y) const {
    *x = tab_x(current()) + 2;
    *y = place.y;
    return true;
}

void ClickTab::choose(int tab) {
    if (tab >= 0 && tab < count()) {
        pages_->current = static_cast<std::size_t>(tab);
        // This comes after `current` has changed, so that the focus is settled against the page
        // now shown.
        window->settle_focus();
    }
}

Object* NewClickTab(int id, std::initializer_list<const char*> tabs, Object* pages) {
    if (!tab_strip_may_be_made(pages, tabs.size())) {
        return nullptr;
    }
    ClickTab* strip = new ClickTab(tabs, as_kind<PageGroup>(pages));
    strip->id = id;
    return strip;
}

}  // namespace intuition
