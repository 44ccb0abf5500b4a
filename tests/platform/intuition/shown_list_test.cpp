// The rules of showing a list that every backend's list browser shares:
// the selection kept across a detach, found again by its entry.
#include <gtest/gtest.h>

#include "platform/exec/alloc.h"
#include "platform/intuition/shown_list.h"

using namespace intuition;

namespace {

struct Row : ListBrowserNode {
    static const char* column_text(const Row&, int) { return ""; }
};

// A list browser that keeps its selected row as a number, as a backend
// without a view of its own does.
class PlainRows : public ShownList {
public:
    int selected_row() const override { return selected_; }
    void select_row(int row) override { selected_ = row; }

private:
    int selected_ = -1;
};

// Two lists: `first` of rows a, b, c, and `second` of one row d.
struct TwoLists {
    TwoLists() {
        for (Row*& row : rows) {
            row = AllocListBrowserNode<Row>(1);
        }
        for (int i = 0; i < 3; ++i) {
            exec::AddTail(first, rows[i]);
        }
        exec::AddTail(second, rows[3]);
    }
    ~TwoLists() {
        for (Row* row : rows) {
            FreeListBrowserNode(row);
        }
        exec::FreeList(first);
        exec::FreeList(second);
    }

    exec::List* first = exec::AllocList();
    exec::List* second = exec::AllocList();
    Row* rows[4] = {};
};

TEST(ShownList, TheSelectionFollowsItsEntryAcrossARefresh) {
    // What happens to the list while it is detached, and the list attached
    // after: the row selected then.
    const struct {
        const char* name;
        void (*change)(TwoLists& lists);
        bool attach_second;
        int selected_row;
    } cases[] = {
        {"nothing changes", [](TwoLists&) {}, false, 1},
        {"an entry comes in front",
         [](TwoLists& t) {
             exec::Remove(t.rows[3]);
             exec::Insert(t.first, t.rows[3], nullptr);
         },
         false, 2},
        {"the selected entry goes", [](TwoLists& t) { exec::Remove(t.rows[1]); }, false, -1},
        {"another list is attached", [](TwoLists&) {}, true, -1},
    };
    for (const auto& c : cases) {
        TwoLists t;
        PlainRows browser;
        browser.attach(t.first);
        EXPECT_EQ(browser.select_node(t.rows[1]), 1) << c.name;
        browser.detach();
        EXPECT_EQ(browser.list(), nullptr) << c.name;
        EXPECT_EQ(browser.row_count(), 0) << c.name;
        EXPECT_EQ(browser.selected_node(), nullptr) << c.name;
        c.change(t);
        browser.attach(c.attach_second ? t.second : t.first);
        EXPECT_EQ(browser.selected_row(), c.selected_row) << c.name;
        EXPECT_EQ(browser.selected_node(), c.selected_row < 0 ? nullptr : t.rows[1]) << c.name;
    }
}

TEST(ShownList, AttachingTheListShownKeepsItsSelection) {
    TwoLists t;
    PlainRows browser;
    browser.attach(t.first);
    browser.select_node(t.rows[2]);
    browser.attach(t.first);
    EXPECT_EQ(browser.selected_node(), t.rows[2]);
}

TEST(ShownList, AKeptSelectionIsForgottenOnceAnotherListIsShown) {
    TwoLists t;
    PlainRows browser;
    browser.attach(t.first);
    browser.select_node(t.rows[0]);
    browser.detach();
    browser.attach(t.second);
    browser.attach(t.first);
    EXPECT_EQ(browser.selected_node(), nullptr);
}

TEST(ShownList, AnEntryNotShownSelectsNoRow) {
    TwoLists t;
    PlainRows browser;
    browser.attach(t.first);
    browser.select_node(t.rows[0]);
    EXPECT_EQ(browser.select_node(t.rows[3]), -1);
    EXPECT_EQ(browser.selected_node(), nullptr);
    EXPECT_EQ(browser.select_node(nullptr), -1);
}

}  // namespace
