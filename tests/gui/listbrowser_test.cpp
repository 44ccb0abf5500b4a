// The list browser of the toolkit: rows read from the list, the selection
// kept over a refresh, and reports only for what the user picks.
#include <gtest/gtest.h>

#include "model/model.h"
#include "platform/exec/alloc.h"
#include "platform/intuition/intuition.h"
#include "platform/intuition/testing.h"

namespace {

// Drives one list browser over an exec list of three entries, both through program calls and
// through a user's pick. SetUp builds the entries and opens a window around the browser but
// attaches no list, so each test begins with set_labels. Taking the list off comes in two forms:
// detach_labels keeps the selected entry in mind for the same list's return, while set_labels with
// null or another list forgets it. Events wait in the window until reports() drains them.
class ListBrowser : public ::testing::Test {
protected:
    void SetUp() override {
        intuition_ = intuition::OpenLibrary("intuition.library", 50);
        ASSERT_NE(intuition::LockPubScreen(), nullptr);
        exec::NewList(&list_);
        // AddTail keeps the array order, so rows_[n] starts out as row n, which the tests count on
        // when they compare row numbers.
        for (IndexNode*& row : rows_) {
            row = intuition::AllocListBrowserNode<IndexNode>(1);
            exec::AddTail(&list_, row);
        }
        rows_[0]->name.set("first");
        rows_[1]->name.set("second");
        rows_[2]->name.set("third");
        browser_ = intuition::NewListBrowser(7, {{nullptr, 100}}, false);
        window_ = intuition::NewWindowObject({"Rows", "", nullptr, nullptr},
                                             intuition::NewLayout({}, {{browser_}}));
        ASSERT_NE(window_, nullptr);
        intuition::WM_OPEN(window_);
    }

    // The window goes first because the browser still has list_ attached and must not outlive the
    // rows it reads.
    void TearDown() override {
        intuition::DisposeObject(window_);
        for (IndexNode* row : rows_) {
            index_entry_free(row);
        }
        EXPECT_EQ(intuition::live_objects(), 0);
        intuition::CloseLibrary(intuition_);
    }

    // Takes one event per call until WM_HANDLEINPUT gives 0, so a second call reports only what
    // came after the first.
    std::vector<std::uint32_t> reports() {
        std::vector<std::uint32_t> events;
        for (std::uint32_t event; (event = intuition::WM_HANDLEINPUT(window_)) != 0;) {
            events.push_back(event);
        }
        return events;
    }

    std::vector<std::string> shown() { return intuition::rows_of(browser_); }

    intuition::Library* intuition_ = nullptr;
    exec::List list_;
    IndexNode* rows_[3] = {};
    intuition::Object* browser_ = nullptr;
    intuition::Object* window_ = nullptr;
};

TEST_F(ListBrowser, RowsShowTheTextsTheyPointAt) {
    intuition::set_labels(browser_, &list_);
    ASSERT_EQ(shown().size(), 3u);
    // The name changes while the list is attached and nothing is attached again, so the row has to
    // read the entry's present text.
    rows_[1]->name.set("a name longer than the first");
    EXPECT_EQ(shown()[1], "a name longer than the first");
}

TEST_F(ListBrowser, ARefreshKeepsTheSelectedRowWhileItsEntryStays) {
    intuition::set_labels(browser_, &list_);
    intuition::select_node(browser_, rows_[1]);
    intuition::detach_labels(browser_);
    EXPECT_TRUE(shown().empty());
    intuition::set_labels(browser_, &list_);
    EXPECT_EQ(intuition::selected_node_of(browser_), rows_[1]);

    // Moving the third entry to the front gives third, first, second: the selected entry goes from
    // row 1 to row 2, and a selection kept by number would land on the first.
    intuition::detach_labels(browser_);
    exec::Remove(rows_[2]);
    exec::Insert(&list_, rows_[2], nullptr);
    intuition::set_labels(browser_, &list_);
    EXPECT_EQ(intuition::selected_node_of(browser_), rows_[1]) << "found by its entry";
    EXPECT_EQ(intuition::selected_row(browser_), 2) << "a row came in front";
    intuition::set_labels(browser_, &list_);
    EXPECT_EQ(intuition::selected_node_of(browser_), rows_[1]) << "the list shown attached again";

    intuition::detach_labels(browser_);
    exec::Remove(rows_[1]);
    intuition::set_labels(browser_, &list_);
    EXPECT_EQ(intuition::selected_node_of(browser_), nullptr) << "a removed row leaves none";
    exec::Insert(&list_, rows_[1], rows_[0]);
}

TEST_F(ListBrowser, ListTakenAwayForGoodForgetsItsSelection) {
    intuition::set_labels(browser_, &list_);
    intuition::select_node(browser_, rows_[2]);
    intuition::set_labels(browser_, nullptr);
    intuition::set_labels(browser_, &list_);
    EXPECT_EQ(intuition::selected_node_of(browser_), nullptr);

    exec::List other;
    exec::NewList(&other);
    intuition::select_node(browser_, rows_[2]);
    intuition::detach_labels(browser_);
    // The list in between is empty, yet it still ends the wait for list_. list_ must be back
    // before the local list goes out of scope.
    intuition::set_labels(browser_, &other);
    intuition::set_labels(browser_, &list_);
    EXPECT_EQ(intuition::selected_node_of(browser_), nullptr) << "another list came between";
    EXPECT_EQ(intuition::select_node(browser_, nullptr), -1);
}

TEST_F(ListBrowser, OnlyTheUsersPickReports) {
    intuition::set_labels(browser_, &list_);
    // Drains what opening the window may have queued, so the empty result below speaks for
    // select_node and the refresh alone.
    reports();
    EXPECT_EQ(intuition::select_node(browser_, rows_[2]), 2);
    intuition::detach_labels(browser_);
    intuition::set_labels(browser_, &list_);
    EXPECT_TRUE(reports().empty());
    intuition::choose_row(browser_, 0);
    // The 7 is the gadget ID given to NewListBrowser in SetUp, joined to the event class.
    EXPECT_EQ(reports(), std::vector<std::uint32_t>{intuition::WMHI_GADGETUP | 7});
    EXPECT_EQ(intuition::selected_node_of(browser_), rows_[0]);
    EXPECT_EQ(intuition::selected_row(browser_), 0);
}

}  // namespace
