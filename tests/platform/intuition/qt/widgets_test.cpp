// What the five windows hold when they are built, as Qt widgets: mnemonics,
// echo modes, label buddies, column widths; and real clicks on them.
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include "platform/intuition/qt/objects.h"
#include "qt_fixture.h"

namespace {

class QtWindows : public QtEditorOn {
protected:
    QtWindows() : QtEditorOn(nullptr) {}

    // The cast is unchecked, so `id` must name a gadget whose widget is a QLineEdit.
    QLineEdit* line(GadgetId id) { return static_cast<QLineEdit*>(widget(id)); }
    QSpinBox* spin(GadgetId id) { return static_cast<QSpinBox*>(widget(id)); }
    // Shows the page that `view` lies on, in a window large enough.
    void reveal(QWidget* view) {
        // Climbs from `view` to its window. A QTabWidget keeps its pages in an inner stacked
        // widget, so the tab widget is the grandparent of a page, and `w` is then the page to
        // bring forward. The climb goes on after a match, so tab widgets nested in one another are
        // each switched.
        for (QWidget* w = view; w->parentWidget() != nullptr; w = w->parentWidget()) {
            if (QTabWidget* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget())) {
                tabs->setCurrentWidget(w);
            }
        }
        view->window()->show();
        view->window()->resize(1200, 800);
        // Lets Qt carry out the show and the resize, so that a caller measures widgets already
        // laid out.
        QCoreApplication::processEvents();
    }
};

TEST_F(QtWindows, TitlesAndTabs) {
    EXPECT_EQ(title(WINDOW_MAIN), "QuillMarsh Preferences");
    EXPECT_EQ(title(WINDOW_SERVER), "Server Properties");
    EXPECT_EQ(title(WINDOW_VHOST), "Virtual Host Properties");
    EXPECT_EQ(title(WINDOW_PATH), "Path Properties");
    EXPECT_EQ(title(WINDOW_USER), "User Properties");
    EXPECT_EQ(intuition::widget_of(window_object(WINDOW_MAIN))->windowIconText(),
              "QuillMarsh Prefs");
    QTabWidget* tabs = static_cast<QTabWidget*>(widget(GID_TABS));
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i) {
        names << tabs->tabText(i);
    }
    // Joined into one string, so a missing, extra or reordered tab fails a single comparison.
    EXPECT_EQ(names.join(","), "Basic Settings,Servers,Users,Mime Types,DynDNS");
    EXPECT_EQ(tabs->currentIndex(), 0);
    QTabWidget* server_tabs =
        intuition::widget_of(window_object(WINDOW_SERVER))->findChild<QTabWidget*>();
    // findChild returns null when the window has no tab widget, so the test stops here before
    // tabText is called on it.
    ASSERT_NE(server_tabs, nullptr);
    EXPECT_EQ(
        server_tabs->tabText(0) + "," + server_tabs->tabText(1) + "," + server_tabs->tabText(2),
        "Basic Settings,Virtual Hosts,Users");
    // The titles above could be read because these windows are built before they are opened; none
    // of them may be open yet.
    for (WindowIndex w : {WINDOW_SERVER, WINDOW_VHOST, WINDOW_PATH, WINDOW_USER}) {
        EXPECT_FALSE(window_open(w));
    }
}

// Titles in order, and every column but the last (which takes what is
// left) at its share of the width.
TEST_F(QtWindows, ListColumns) {
    // The numbers are percentages of the viewport's width. The last one in each list is not
    // compared, since that column takes the rest.
    const struct {
        GadgetId id;
        std::vector<std::pair<const char*, int>> columns;
    } lists[] = {
        {GID_SERVER_LIST, {{"Name", 80}, {"Port", 20}}},
        {GID_USER_LIST, {{"Name", 40}, {"Password", 40}, {"Access level", 20}}},
        {GID_MIME_LIST, {{"Extention", 50}, {"Mime Type", 50}}},
        {GID_SRV_VHOST_LIST, {{"Pattern", 80}, {"Pri", 20}}},
        {GID_SRV_USER_LIST, {{"Name", 40}, {"Password", 40}, {"Access level", 20}}},
        {GID_VH_PATH_LIST,
         {{"Virtual", 40}, {"Actual", 40}, {"R", 5}, {"D", 5}, {"S", 5}, {"F", 5}}},
    };
    for (const auto& list : lists) {
        QTreeView* view = static_cast<QTreeView*>(widget(list.id));
        reveal(view);
        // Wide enough that a share of 5 % holds a column's title.
        view->window()->resize(2400, view->window()->height());
        // The resize has to take effect before the viewport's width and the section sizes are
        // read, or the shares would be worked out from the old layout.
        QApplication::processEvents();
        // Stops the test on a wrong count, because the loop below asks the model for a column for
        // each entry of the list.
        ASSERT_EQ(view->model()->columnCount(), static_cast<int>(list.columns.size()));
        EXPECT_FALSE(view->header()->isHidden()) << list.id;
        int width = view->viewport()->width();
        for (std::size_t c = 0; c < list.columns.size(); ++c) {
            int column = static_cast<int>(c);
            EXPECT_EQ(view->model()->headerData(column, Qt::Horizontal).toString().toStdString(),
                      list.columns[c].first);
            if (c + 1 < list.columns.size()) {
                // One percentage point either way is allowed for rounding to whole pixels: in a
                // viewport 2000 pixels wide, a column of 80 passes from 1580 to 1620.
                EXPECT_NEAR(view->header()->sectionSize(column) * 100.0 / width,
                            list.columns[c].second, 1.0)
                    << list.id << " column " << c;
            }
        }
    }
    QTreeView* index = static_cast<QTreeView*>(widget(GID_INDEX_LIST));
    EXPECT_EQ(index->model()->columnCount(), 1);
    EXPECT_TRUE(index->header()->isHidden());
}

// The texts and states of the buttons are in the window descriptions; what
// Qt alone shows is the mark of a shortcut.
TEST(ShortcutText, TheToolkitsMarkBecomesQtsAndAnAmpersandStaysText) {
    // An underscore marks the shortcut for the toolkit and an ampersand does so for Qt, which
    // shows a doubled ampersand as a plain one. So "Save & _Quit" has its own ampersand doubled
    // and its underscore turned into a single one, giving "Save && &Quit". In a text with several
    // labels parted by a bar, each label keeps its own mark.
    const struct {
        const char* toolkit;
        const char* qt;
    } cases[] = {
        {"Delete", "Delete"},
        {"_Save", "&Save"},
        {"_Write Over|_Go Back", "&Write Over|&Go Back"},
        {"Save & _Quit", "Save && &Quit"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(intuition::shortcut_text(c.toolkit).toStdString(), c.qt) << c.toolkit;
    }
}

// These IDs exist, yet looking them up gives null, so code must not reach these buttons through
// gadget(). The click test at the end of this file finds its button by text for that reason.
TEST_F(QtWindows, ButtonsNotEnteredInTheGadgetTable) {
    for (GadgetId unentered :
         {GID_INDEX_NEW, GID_SERVER_NEW, GID_USER_NEW, GID_MIME_NEW, GID_VH_PATH_NEW}) {
        EXPECT_EQ(gadget(unentered), nullptr) << unentered;
    }
    EXPECT_NE(gadget(GID_ROOT), nullptr);
    EXPECT_NE(gadget(GID_PAGES), nullptr);
}

TEST_F(QtWindows, FieldStatesWhenBuilt) {
    EXPECT_FALSE(enabled(GID_INDEX_NAME));
    EXPECT_FALSE(enabled(GID_MIME_EXT));
    EXPECT_FALSE(enabled(GID_MIME_TYPE));
    EXPECT_TRUE(enabled(GID_MIME_DEFAULT));
    EXPECT_FALSE(static_cast<QCheckBox*>(widget(GID_DYN_ACTIVE))->isChecked());
    EXPECT_TRUE(static_cast<QCheckBox*>(widget(GID_DYN_WEBIP))->isChecked());
    EXPECT_EQ(static_cast<QCheckBox*>(widget(GID_DYN_ACTIVE))->text(), "Maintain DynDNS account");
    EXPECT_TRUE(static_cast<QCheckBox*>(widget(GID_DYN_WEBIP))->text().startsWith("Get IP from "));
    EXPECT_FALSE(enabled(GID_DYN_BASIC_GROUP));
    EXPECT_FALSE(enabled(GID_DYN_ACCOUNT_GROUP));
    // QWidget::isEnabled is also false when a parent is disabled, so this holds whether the field
    // itself or a group around it was switched off.
    EXPECT_FALSE(widget(GID_DYN_HOST)->isEnabled());
    EXPECT_EQ(static_cast<QGroupBox*>(widget(GID_DYN_BASIC_GROUP))->title(), "Basic settings");
    EXPECT_EQ(static_cast<QGroupBox*>(widget(GID_DYN_ACCOUNT_GROUP))->title(), "Account settings");
}

// Each label is the buddy of its field, which carries the label's name.
TEST_F(QtWindows, FieldsAreNamedByTheirLabels) {
    const std::pair<GadgetId, const char*> named[] = {
        {GID_LOGDIR, "Directory"},
        {GID_LOGSIZE, "Size limit"},
        {GID_MIME_EXT, "Extension"},
        {GID_MIME_TYPE, "Type"},
        {GID_MIME_DEFAULT, "Default"},
        {GID_DYN_FREQUENCY, "Check every (mins)"},
        {GID_DYN_HOST, "Host"},
        {GID_DYN_USER, "Username"},
        {GID_DYN_PASS, "Password"},
        {GID_SRV_NAME, "Name"},
        {GID_SRV_PORT, "Port"},
        {GID_VH_PATTERN, "Pattern"},
        {GID_VH_PRIORITY, "Priority"},
        {GID_PATH_VIRTUAL, "Virtual path"},
        {GID_PATH_ACTUAL, "Actual Path"},
        {GID_PATH_READ, "Read"},
        {GID_PATH_DIRLIST, "Directory listings"},
        {GID_PATH_SUBDIRS, "Subdirectories"},
        {GID_PATH_LINKS, "Filesystem links"},
        {GID_USR_NAME, "Name"},
        {GID_USR_PASSWORD, "Password"},
        {GID_USR_LEVEL, "Access level"},
    };
    for (auto [id, name] : named) {
        EXPECT_EQ(widget(id)->accessibleName().toStdString(), name) << id;
        bool has_buddy = false;
        for (QLabel* label : widget(id)->window()->findChildren<QLabel*>()) {
            // One label has to meet both conditions. Texts such as "Name" and "Password" belong to
            // more than one field in the table, so a matching text alone would not show that the
            // label leads to this field.
            has_buddy = has_buddy || (label->buddy() == widget(id) && label->text() == name);
        }
        EXPECT_TRUE(has_buddy) << name;
    }
}

// Line breaks and zeros never get into a field, typed or pasted; a
// character without a byte of its own becomes "?".
TEST_F(QtWindows, AFieldTakesNoLineBreakNorZero) {
    line(GID_LOGDIR)->clear();
    // The zero is added as a QChar because fromUtf8 stops at a zero in a C string. Of the text
    // inserted, the two line breaks and the zero are dropped, which leaves "abcd", and the euro
    // sign, U+20AC, has no single byte and arrives as "?".
    line(GID_LOGDIR)
        ->insert(QString::fromUtf8("a\nb\rc") + QChar(0) + QString::fromUtf8("d\u20ac"));
    EXPECT_EQ(std::string(intuition::text_of(gadget(GID_LOGDIR))), "abcd?");
}

TEST_F(QtWindows, ARealClickOnNewAddsAnIndexFile) {
    // The button has no entry in the gadget table, so it is looked up by its text among the
    // buttons under the list's parent. If several matched, the last would be clicked.
    QPushButton* add = nullptr;
    for (QPushButton* b : widget(GID_INDEX_LIST)->parentWidget()->findChildren<QPushButton*>()) {
        if (b->text() == "New") {
            add = b;
        }
    }
    ASSERT_NE(add, nullptr);
    // Counting first keeps the test independent of how many index files the editor starts with.
    std::size_t before = rows(GID_INDEX_LIST).size();
    QTest::mouseClick(add, Qt::LeftButton);
    pass_within(2000);
    EXPECT_EQ(rows(GID_INDEX_LIST).size(), before + 1);
    EXPECT_FALSE(loop_state().quit);
}

}  // namespace
