// The pages of a tab strip: the first is made with its window, the others
// when they are needed or once the window is first drawn, and the window
// then holds the largest.
#include <QLineEdit>
#include <QTest>

#include "platform/intuition/testing.h"
#include "qt_fixture.h"
#include "real_events.h"

namespace {

using real_events::window_widget;

class Pages : public QtEditorTest {
protected:
    void SetUp() override {
        QtEditorTest::SetUp();
        start("dyndns_active 1\ndyndns_host 'me.example'\n");
        ASSERT_TRUE(started_well());
    }

    // Waits until the main window has been drawn and Qt has done what
    // that queued.
    QWidget* drawn_main_window() {
        QWidget* main = window_widget(WINDOW_MAIN);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(main));
        QTest::qWait(50);
        return main;
    }
};

// A control on a page not shown yet, asked for before the window is drawn,
// lies in its window and shows what the file set.
TEST_F(Pages, AControlOnAPageNotShownIsMadeWhenNeeded) {
    QLineEdit* host = qobject_cast<QLineEdit*>(widget(GID_DYN_HOST));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->window(), window_widget(WINDOW_MAIN));
    EXPECT_EQ(host->text(), "me.example");
    EXPECT_EQ(intuition::current_tab(gadget(GID_TABS)), 0);
}

// Once drawn, the window grows to hold every page, as it would had they
// all been made before it opened.
TEST_F(Pages, TheWindowHoldsItsLargestPageOnceDrawn) {
    QWidget* main = drawn_main_window();
    QSize grown = main->size();
    intuition::describe(window_object(WINDOW_MAIN));  // every page made, if not yet
    QSize wanted = main->sizeHint();
    EXPECT_GE(grown.width(), wanted.width());
    EXPECT_GE(grown.height(), wanted.height());
}

// A window the person resized before it was first drawn keeps that size.
TEST_F(Pages, AResizedWindowIsNotGrown) {
    QWidget* main = window_widget(WINDOW_MAIN);
    QSize chosen = main->size() + QSize(10, 200);
    main->resize(chosen);
    drawn_main_window();
    EXPECT_EQ(main->size(), chosen);
}

}  // namespace
