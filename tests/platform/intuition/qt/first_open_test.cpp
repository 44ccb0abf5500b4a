// A window's widgets are made when it first opens: what the program set
// before then shows in them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeView>

#include "model/model.h"
#include "platform/exec/alloc.h"
#include "platform/intuition/intuition.h"
#include "platform/intuition/qt/widget_of.h"

namespace {

using namespace intuition;

TEST(FirstOpen, WhatWasSetBeforeShowsInTheWidgets) {
    Library* library = OpenLibrary("intuition.library", 50);
    ASSERT_NE(LockPubScreen(), nullptr);
    exec::List list;
    exec::NewList(&list);
    IndexNode* rows[3] = {};
    for (IndexNode*& row : rows) {
        row = AllocListBrowserNode<IndexNode>(1);
        row->name.set("row");
        exec::AddTail(&list, row);
    }
    Object* name = NewString(1, 8, "first", false, true);
    Object* count = NewInteger(2, 0, 100, 5);
    Object* check = NewCheckBox(3, "On", false, false);
    Object* browser = NewListBrowser(4, {{"Name", 100}}, true);
    Object* go = NewButton(5, "_Go");
    Object* window =
        NewWindowObject({"First open", "", nullptr, nullptr},
                        NewLayout({}, {{name, "Name"}, {count}, {check}, {browser}, {go}}));
    ASSERT_NE(window, nullptr);

    set_text(name, "a longer text");
    set_number(count, 500);
    set_checked(check, true);
    set_disabled(go, true);
    set_disabled(check, true);
    set_disabled(check, false);
    set_accessible_name(count, "Count");
    set_labels(browser, &list);
    EXPECT_EQ(select_node(browser, rows[1]), 1);
    make_visible(browser, 1);
    // Read back before any widget exists: as a field with its limits keeps it.
    EXPECT_STREQ(text_of(name), "a longe");
    EXPECT_EQ(number_of(count), 100);
    EXPECT_TRUE(is_checked(check));
    EXPECT_EQ(selected_node_of(browser), rows[1]);

    ASSERT_NE(WM_OPEN(window), nullptr);
    QLineEdit* edit = static_cast<QLineEdit*>(widget_of(name));
    EXPECT_EQ(edit->text(), "a longe");
    EXPECT_EQ(edit->maxLength(), 7);
    QSpinBox* spin = static_cast<QSpinBox*>(widget_of(count));
    EXPECT_EQ(spin->value(), 100);
    EXPECT_EQ(spin->accessibleName(), "Count");
    EXPECT_EQ(edit->accessibleName(), "Name");
    QLabel* label = widget_of(window)->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->buddy(), edit);
    EXPECT_TRUE(static_cast<QCheckBox*>(widget_of(check))->isChecked());
    EXPECT_TRUE(widget_of(check)->isEnabled());
    EXPECT_FALSE(widget_of(go)->isEnabled());
    QTreeView* view = static_cast<QTreeView*>(widget_of(browser));
    EXPECT_EQ(view->model()->rowCount(), 3);
    ASSERT_EQ(view->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(view->selectionModel()->selectedRows().first().row(), 1);
    // The program's selection reported nothing, before and after.
    EXPECT_EQ(WM_HANDLEINPUT(window), 0u);

    // After the open the widgets hold the attributes.
    set_text(name, "second");
    EXPECT_EQ(edit->text(), "second");
    set_disabled(go, false);
    EXPECT_TRUE(widget_of(go)->isEnabled());

    DisposeObject(window);
    for (IndexNode* row : rows) {
        index_entry_free(row);
    }
    EXPECT_EQ(live_objects(), 0);
    CloseLibrary(library);
}

TEST(FirstOpen, AnObjectDisposedBeforeItsWindowOpensLeavesNothing) {
    Library* library = OpenLibrary("intuition.library", 50);
    ASSERT_NE(LockPubScreen(), nullptr);
    Object* window = NewWindowObject({"Never opened", "", nullptr, nullptr},
                                     NewLayout({}, {{NewListBrowser(1, {{"Name", 100}}, true)},
                                                    {NewString(2, 8, "", false, false), "Name"}}));
    ASSERT_NE(window, nullptr);
    DisposeObject(window);
    EXPECT_EQ(live_objects(), 0);
    CloseLibrary(library);
}

}  // namespace
