// The keyboard: Tab reaches every control in reading order.
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <algorithm>
#include <vector>

#include "qt_fixture.h"
#include "real_events.h"

namespace {

// Both order tests compare the chain that Qt walks with a list written out by hand, so a control
// added, renamed or moved in a window needs the same change in its list here. The fixture shows a
// window on one page, follows the focus chain round once and names each stop; the tests then check
// that list, tab switching and the shortcut letters.
class Keyboard : public QtEditorOn {
protected:
    Keyboard() : QtEditorOn(nullptr) {}

    // What Tab reaches from the first control, each named by its text, its
    // accessible name or its kind, until it comes back.
    std::vector<std::string> tab_chain(QWidget* window) {
        std::vector<std::string> chain;
        QWidget* first = nullptr;
        // The focus chain is a ring through every widget of the window, hidden pages included, so
        // the walk ends when it meets the window again and the filter below picks the real stops.
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
            // A spin box's editor and a tab widget stand in for them.
            if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) ||
                w->focusProxy() != nullptr ||
                qobject_cast<QAbstractSpinBox*>(w->parentWidget()) != nullptr) {
                continue;
            }
            if (first == nullptr) {
                first = w;
            }
            // A button goes by its text, with the shortcut mark kept, as in "&Save". A control
            // with neither text nor accessible name goes by its class, which is how the tab strip
            // comes out as "QTabBar".
            std::string name = w->accessibleName().toStdString();
            if (QAbstractButton* b = qobject_cast<QAbstractButton*>(w)) {
                name = b->text().toStdString();
            }
            chain.push_back(name.empty() ? w->metaObject()->className() : name);
        }
        return chain;
    }

    // The chain of a window with the page `page` of its tab strip shown.
    std::vector<std::string> chain_on_page(WindowIndex window, int page) {
        QWidget* top = intuition::widget_of(window_object(window));
        top->show();
        // A window without a tab strip has no page to choose, so `page` has no effect there and
        // the tables give 0.
        if (QTabWidget* tabs = top->findChild<QTabWidget*>()) {
            tabs->setCurrentIndex(page);
        }
        return tab_chain(top);
    }
};

using Chain = std::vector<std::string>;

TEST_F(Keyboard, TabGoesThroughTheMainWindowInReadingOrder) {
    const Chain buttons = {"&Save", "&Use", "&Cancel"};
    // The position in this table is the tab's index. The window's buttons follow each page: the
    // first has 7 stops of its own and 3 buttons, so 10 are expected.
    const Chain pages[] = {
        {"QTabBar", "Directory", "Size limit", "Index files", "New", "Delete", "Index file name"},
        {"QTabBar", "Servers", "New", "Properties", "Delete"},
        {"QTabBar", "Users", "New", "Properties", "Delete"},
        {"QTabBar", "Mime Types", "New", "Delete", "Extension", "Type", "Default"},
        {"QTabBar", "Maintain DynDNS account", std::string("Get IP from ip.quillmarsh.org"),
         "Check every (mins)", "Host", "Username", "Password"},
    };
    for (int page = 0; page < 5; ++page) {
        Chain expected = pages[page];
        expected.insert(expected.end(), buttons.begin(), buttons.end());
        EXPECT_EQ(chain_on_page(WINDOW_MAIN, page), expected) << "page " << page;
    }
}

TEST_F(Keyboard, TabGoesThroughThePropertyWindowsInReadingOrder) {
    const Chain ok_cancel = {"&OK", "&Cancel"};
    const struct {
        WindowIndex window;
        int page;
        Chain chain;
    } windows[] = {
        {WINDOW_SERVER, 0, {"QTabBar", "Name", "Port"}},
        {WINDOW_SERVER, 1, {"QTabBar", "Virtual Hosts", "New", "Properties", "Delete"}},
        {WINDOW_SERVER, 2, {"QTabBar", "Users", "New", "Properties", "Delete"}},
        {WINDOW_VHOST, 0, {"Pattern", "Priority", "Paths", "New", "Properties", "Delete"}},
        {WINDOW_PATH,
         0,
         {"Virtual path", "Actual Path", "Read", "Directory listings", "Subdirectories",
          "Filesystem links"}},
        {WINDOW_USER, 0, {"Name", "Password", "Access level"}},
    };
    for (const auto& w : windows) {
        Chain expected = w.chain;
        expected.insert(expected.end(), ok_cancel.begin(), ok_cancel.end());
        EXPECT_EQ(chain_on_page(w.window, w.page), expected) << w.window << " page " << w.page;
    }
}

TEST_F(Keyboard, ControlTabSwitchesTheTabs) {
    QWidget* window = intuition::widget_of(window_object(WINDOW_MAIN));
    QTabWidget* tabs = static_cast<QTabWidget*>(widget(GID_TABS));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    widget(GID_LOGDIR)->setFocus();
    // The focus goes from page to page, never by way of a control outside
    // the pages, which a screen reader would announce (for a moment none
    // has it, which tells a screen reader nothing).
    std::vector<QWidget*> focused;
    QObject::connect(qApp, &QApplication::focusChanged,
                     [&focused](QWidget*, QWidget* now) { focused.push_back(now); });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(loop_state().quit, false);
    QObject::disconnect(qApp, &QApplication::focusChanged, nullptr, nullptr);
    focused.erase(std::remove(focused.begin(), focused.end(), nullptr), focused.end());
    ASSERT_FALSE(focused.empty());
    for (QWidget* now : focused) {
        EXPECT_TRUE(tabs->isAncestorOf(now)) << now->metaObject()->className();
    }
}

// Two shortcuts with one letter in a window would move the focus instead
// of pressing a button.
TEST_F(Keyboard, ShortcutsAreUniqueInEachWindow) {
    for (int w = 0; w < WINDOW_COUNT; ++w) {
        QWidget* window = intuition::widget_of(window_object(static_cast<WindowIndex>(w)));
        std::vector<QChar> letters;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            int mark = button->text().indexOf(QLatin1Char('&'));
            if (mark >= 0 && mark + 1 < button->text().size()) {
                // Case is dropped because a shortcut ignores it: "&Cancel" gives c.
                letters.push_back(button->text()[mark + 1].toLower());
            }
        }
        // Sorting puts equal letters side by side, which is what adjacent_find needs: s, u, c
        // become c, s, u and no pair is found.
        std::sort(letters.begin(), letters.end());
        EXPECT_EQ(std::adjacent_find(letters.begin(), letters.end()), letters.end()) << w;
        // A window with no marked button would pass the check above without testing anything.
        EXPECT_FALSE(letters.empty()) << w;
    }
}

}  // namespace

namespace {

class KeyboardAfterDelete : public QtEditorOn {
protected:
    KeyboardAfterDelete() : QtEditorOn("server 'A' 80\nserver 'B' 81\nserver 'C' 82\n") {}
};

// Delete with Space on a middle row: the keyboard goes to the list, on the
// row that took the deleted one's place, and Space there takes that row.
TEST_F(KeyboardAfterDelete, TheKeyboardStandsOnTheNextRow) {
    QWidget* top = real_events::window_widget(WINDOW_MAIN);
    intuition::choose_tab(gadget(GID_TABS), 1);
    pick_row(GID_SERVER_LIST, 1);
    pass();
    real_events::activate(top);
    widget(GID_SERVER_DELETE)->setFocus(Qt::TabFocusReason);
    real_events::key(top, Qt::Key_Space);
    real_events::settle(200);
    ASSERT_EQ(rows(GID_SERVER_LIST), (std::vector<std::string>{"A|80", "C|82"}));
    ASSERT_EQ(QApplication::focusWidget(), widget(GID_SERVER_LIST));
    EXPECT_EQ(selected(GID_SERVER_LIST), -1);
    real_events::key(top, Qt::Key_Space);
    real_events::settle();
    EXPECT_EQ(selected(GID_SERVER_LIST), 1);
}

}  // namespace
