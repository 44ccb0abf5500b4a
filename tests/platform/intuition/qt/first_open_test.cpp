// A window's widgets are made when it first opens: what the program set
// before then shows in them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>
#include <functional>
#include <string>

#include "model/model.h"
#include "platform/exec/alloc.h"
#include "platform/intuition/intuition.h"
#include "platform/intuition/qt/widget_of.h"

namespace {

using namespace intuition;

// A window whose controls the program set before any widget was made: the
// field's text longer than its limit, the number above its maximum, the
// checkbox on and enabled again, the button disabled, a row selected.
class FirstOpenWindow : public ::testing::Test {
public:
    // Builds the window without opening it. The rows are put in the list here but reach the
    // browser in set_before_open, together with the other values the tests look for.
    void SetUp() override {
        library_ = OpenLibrary("intuition.library", 50);
        ASSERT_NE(LockPubScreen(), nullptr);
        // The list has to be made ready before AddTail can link a row into it.
        exec::NewList(&list_);
        for (IndexNode*& row : rows_) {
            row = AllocListBrowserNode<IndexNode>(1);
            row->name.set("row");
            exec::AddTail(&list_, row);
        }
        // The limit of 8 counts the ending NUL byte, so seven characters fit: "a longer text" is
        // kept as "a longe", and the widget's maxLength is 7.
        name_ = NewString(1, 8, "first", {.reports = true});
        count_ = NewInteger(2, 0, 100, 5);
        check_ = NewCheckBox(3, "On", {});
        browser_ = NewListBrowser(4, {{"Name", 100}}, true);
        go_ = NewButton(5, "_Go");
        window_ = NewWindowObject(
            {"First open", "", nullptr, nullptr},
            NewLayout({}, {{name_, "Name"}, {count_}, {check_}, {browser_}, {go_}}));
        ASSERT_NE(window_, nullptr);
        set_before_open();
    }

    // The window goes first, since its browser still refers to the list's rows. Disposing of it
    // does not free them, so the test frees each one itself. The count of live objects is checked
    // before the library closes.
    void TearDown() override {
        DisposeObject(window_);
        for (IndexNode* row : rows_) {
            index_entry_free(row);
        }
        EXPECT_EQ(live_objects(), 0);
        CloseLibrary(library_);
    }

    // Each call here comes before WM_OPEN, so the objects themselves have to keep the values until
    // the widgets are made.
    void set_before_open() {
        set_text(name_, "a longer text");
        set_number(count_, 500);
        set_checked(check_, true);
        set_disabled(go_, true);
        set_disabled(check_, true);
        // Undoes the line before: the last setting has to win when the widget is made, not the
        // fact that the checkbox was once disabled.
        set_disabled(check_, false);
        set_accessible_name(count_, "Count");
        // The rows have to be in the browser before one of them can be selected.
        set_labels(browser_, &list_);
        EXPECT_EQ(select_node(browser_, rows_[1]), 1);
        make_visible(browser_, 1);
    }

    // This and the two below cast without a check and are meant for use after WM_OPEN, when the
    // widgets exist.
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget_of(name_)); }
    QSpinBox* spin() const { return static_cast<QSpinBox*>(widget_of(count_)); }
    QTreeView* view() const { return static_cast<QTreeView*>(widget_of(browser_)); }

    // The field the window's label names; none without a label.
    QWidget* labelled() const {
        // Only the string field is given a label in the layout, so the first one found is the one
        // wanted.
        QLabel* label = widget_of(window_)->findChild<QLabel*>();
        return label != nullptr ? label->buddy() : nullptr;
    }

    // The rows selected in the view, as "1,2".
    std::string selected_rows() const {
        std::string rows;
        for (const QModelIndex& index : view()->selectionModel()->selectedRows()) {
            rows += (rows.empty() ? "" : ",") + std::to_string(index.row());
        }
        return rows;
    }

    Library* library_ = nullptr;
    exec::List list_;
    IndexNode* rows_[3] = {};
    Object* name_ = nullptr;
    Object* count_ = nullptr;
    Object* check_ = nullptr;
    Object* browser_ = nullptr;
    Object* go_ = nullptr;
    Object* window_ = nullptr;
};

using Fixture = const FirstOpenWindow&;

std::string yes_no(bool value) { return value ? "yes" : "no"; }

// What one reading of the window gives, and what it must be.
struct Reading {
    // Names the reading in a failure's message, since one loop checks them all.
    const char* what;
    std::function<std::string(Fixture)> read;
    const char* expected;
};

class FirstOpenRead : public FirstOpenWindow {
protected:
    // Takes the readings in order and goes on after one that differs, so a single run shows each
    // wrong value.
    void expect(std::initializer_list<Reading> readings) const {
        for (const Reading& reading : readings) {
            EXPECT_EQ(reading.read(*this), reading.expected) << reading.what;
        }
    }
};

// No window is opened here, so the answers come from the objects. The limits already apply: 500
// set on a number from 0 to 100 reads back as 100.
TEST_F(FirstOpenRead, BeforeAnyWidgetTheControlsKeepWhatTheirLimitsLet) {
    expect({
        {"text", [](Fixture w) { return std::string(text_of(w.name_)); }, "a longe"},
        {"number", [](Fixture w) { return std::to_string(number_of(w.count_)); }, "100"},
        {"checked", [](Fixture w) { return yes_no(is_checked(w.check_)); }, "yes"},
        {"selected", [](Fixture w) { return yes_no(selected_node_of(w.browser_) == w.rows_[1]); },
         "yes"},
    });
}

TEST_F(FirstOpenRead, WhatWasSetBeforeShowsInTheWidgets) {
    ASSERT_NE(WM_OPEN(window_), nullptr);
    // Reads the widgets themselves and not the objects, so a value that was kept but never passed
    // on shows up. The number's accessible name was set by the program; the field's comes from its
    // label in the layout.
    expect({
        {"text", [](Fixture w) { return w.edit()->text().toStdString(); }, "a longe"},
        {"limit", [](Fixture w) { return std::to_string(w.edit()->maxLength()); }, "7"},
        {"number", [](Fixture w) { return std::to_string(w.spin()->value()); }, "100"},
        {"number's name", [](Fixture w) { return w.spin()->accessibleName().toStdString(); },
         "Count"},
        {"field's name", [](Fixture w) { return w.edit()->accessibleName().toStdString(); },
         "Name"},
        {"label names the field", [](Fixture w) { return yes_no(w.labelled() == w.edit()); },
         "yes"},
        {"checked",
         [](Fixture w) {
             return yes_no(static_cast<QCheckBox*>(widget_of(w.check_))->isChecked());
         },
         "yes"},
        {"checkbox enabled", [](Fixture w) { return yes_no(widget_of(w.check_)->isEnabled()); },
         "yes"},
        {"button enabled", [](Fixture w) { return yes_no(widget_of(w.go_)->isEnabled()); }, "no"},
        {"rows", [](Fixture w) { return std::to_string(w.view()->model()->rowCount()); }, "3"},
        {"selected rows", [](Fixture w) { return w.selected_rows(); }, "1"},
        // The program's selection reported nothing, before and after.
        {"input", [](Fixture w) { return std::to_string(WM_HANDLEINPUT(w.window_)); }, "0"},
    });
}

// The fixture's values were set before the open; these calls come after it and must change the
// existing widgets at once.
TEST_F(FirstOpenWindow, AfterTheOpenTheWidgetsHoldTheAttributes) {
    ASSERT_NE(WM_OPEN(window_), nullptr);
    set_text(name_, "second");
    EXPECT_EQ(edit()->text(), "second");
    set_disabled(go_, false);
    EXPECT_TRUE(widget_of(go_)->isEnabled());
}

// Uses no fixture, since nothing may be set or opened here. The window owns its layout and the
// controls in it, so disposing of it alone must bring the count of live objects back to 0, even
// though no widget was ever made.
TEST(FirstOpen, AnObjectDisposedBeforeItsWindowOpensLeavesNothing) {
    Library* library = OpenLibrary("intuition.library", 50);
    ASSERT_NE(LockPubScreen(), nullptr);
    Object* window = NewWindowObject({"Never opened", "", nullptr, nullptr},
                                     NewLayout({}, {{NewListBrowser(1, {{"Name", 100}}, true)},
                                                    {NewString(2, 8, "", {}), "Name"}}));
    ASSERT_NE(window, nullptr);
    DisposeObject(window);
    EXPECT_EQ(live_objects(), 0);
    CloseLibrary(library);
}

}  // namespace
