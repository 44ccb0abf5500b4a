// Every window opens within the screen's available area, frame included,
// whatever its contents and the scale: its buttons stay in view, it is as
// wide as its title where the screen allows, and it scrolls its contents
// rather than hide them.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>
#include <QWindow>
#include <cstdlib>
#include <string>

#include "qt_fixture.h"
#include "real_events.h"

namespace {

using real_events::window_widget;

// A server whose entries have long names, as titles that name them are.
const char* const LONG_NAMES =
    "server 'www' 80\n"
    "vhost 'www.a-rather-long-host-name.example.org' 10\n"
    "path '/a/rather/long/virtual/path/for/www.example.org' 'htdocs' 0 0 0 0\n"
    "user 'ann'\nuserpassword 'pw'\nuserlevel 1\nuserflags 1\n";

class Geometry : public QtEditorOn {
protected:
    Geometry() : QtEditorOn(LONG_NAMES) {}

    // Opens every property window, each from the window before it.
    void open_every_window() {
        pick_row(GID_SERVER_LIST, 0);
        pass();
        command(WINDOW_MAIN, GID_SERVER_PROPS);
        pick_row(GID_SRV_VHOST_LIST, 0);
        pass();
        command(WINDOW_SERVER, GID_SRV_VHOST_PROPS);
        pick_row(GID_SRV_USER_LIST, 0);
        pass();
        command(WINDOW_SERVER, GID_SRV_USER_PROPS);
        pick_row(GID_VH_PATH_LIST, 0);
        pass();
        command(WINDOW_VHOST, GID_VH_PATH_PROPS);
        for (int window = 0; window < WINDOW_COUNT; ++window) {
            QWidget* top = window_widget(static_cast<WindowIndex>(window));
            ASSERT_TRUE(top->isVisible()) << window;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(top)) << window;
        }
        // What the first drawing and the frame's notice queued.
        QTest::qWait(50);
    }

    static QRect area(QWidget* top) { return top->screen()->availableGeometry(); }

    // The window is as large as its contents ask, all pages made, bounded
    // by the room the screen leaves it with its frame, less by no more than
    // a scaled pixel's rounding.
    static void expect_natural_size(QWidget* top, const std::string& name) {
        int guessed = guessed_frame();
        QSize frame = top->frameGeometry().size() - top->size() + QSize(guessed, guessed);
        QSize natural = top->sizeHint().boundedTo(area(top).size() - frame);
        EXPECT_GE(top->width(), natural.width() - 1) << name;
        EXPECT_GE(top->height(), natural.height() - 1) << name;
    }

    // The centre of `frame` lies on that of `over`, or as near as the
    // screen lets it: a pixel off for the rounding of an odd difference.
    // Where no frame is told, the frame the editor leaves room for is off
    // it by as much.
    static void expect_centred(QRect frame, QRect over, const std::string& name) {
        QPoint off = frame.center() - over.center();
        int allowed = 1 + guessed_frame();
        EXPECT_LE(std::abs(off.x()), allowed) << name << " is off sideways by " << off.x();
        EXPECT_LE(std::abs(off.y()), allowed) << name << " is off up or down by " << off.y();
    }

    // How far the frame the editor leaves room for may lie from none, where
    // the window manager tells no frame: a few lines of text.
    static int guessed_frame() {
        return frames_told() ? 0 : 3 * QFontMetrics(QApplication::font()).height();
    }

    // Whether the window manager of the run tells the windows' frames.
    static bool frames_told() {
        const char* frames = std::getenv("QM_TEST_FRAMES");
        return frames == nullptr || std::string(frames) != "0";
    }
};

const GadgetId BUTTON_ROWS[WINDOW_COUNT][3] = {{GID_SAVE, GID_USE, GID_CANCEL},
                                               {GID_SRV_OK, GID_SRV_CANCEL, GID_SRV_CANCEL},
                                               {GID_VH_OK, GID_VH_CANCEL, GID_VH_CANCEL},
                                               {GID_PATH_OK, GID_PATH_CANCEL, GID_PATH_CANCEL},
                                               {GID_USR_OK, GID_USR_CANCEL, GID_USR_CANCEL}};

TEST_F(Geometry, EveryWindowLiesWithinTheScreenFrameIncluded) {
    open_every_window();
    for (int window = 0; window < WINDOW_COUNT; ++window) {
        QWidget* top = window_widget(static_cast<WindowIndex>(window));
        EXPECT_EQ(top->frameGeometry() != top->geometry(), frames_told()) << "frame: " << window;
        EXPECT_TRUE(area(top).contains(top->frameGeometry()))
            << window << ": " << top->frameGeometry().x() << "," << top->frameGeometry().y() << " "
            << top->frameGeometry().width() << "x" << top->frameGeometry().height();
    }
}

TEST_F(Geometry, TheButtonRowStaysInView) {
    open_every_window();
    for (int window = 0; window < WINDOW_COUNT; ++window) {
        QWidget* top = window_widget(static_cast<WindowIndex>(window));
        for (GadgetId id : BUTTON_ROWS[window]) {
            QWidget* button = widget(id);
            QRect shown(button->mapTo(top, QPoint()), button->size());
            EXPECT_TRUE(button->isVisible()) << window << " " << id;
            EXPECT_TRUE(top->rect().contains(shown)) << window << " " << id;
            shown.moveTopLeft(button->mapToGlobal(QPoint()));
            EXPECT_TRUE(area(top).contains(shown)) << window << " " << id;
        }
    }
}

// A window shows its whole title where the screen has room for it, with
// the window manager's buttons beside it.
TEST_F(Geometry, APropertyWindowIsAsWideAsItsTitle) {
    open_every_window();
    for (int window = WINDOW_SERVER; window < WINDOW_COUNT; ++window) {
        QWidget* top = window_widget(static_cast<WindowIndex>(window));
        QFont bold = top->font();
        bold.setBold(true);
        int title = QFontMetrics(bold).horizontalAdvance(top->windowTitle());
        int room = area(top).width() - (top->frameGeometry().width() - top->width());
        EXPECT_GE(top->width(), std::min(title, room)) << window;
    }
}

// Contents never scroll sideways where the screen is as wide as they are:
// nothing in a window asks for more width than it shows.
TEST_F(Geometry, NothingScrollsSidewaysWhereTheWidthSuffices) {
    open_every_window();
    for (int window = 0; window < WINDOW_COUNT; ++window) {
        QWidget* top = window_widget(static_cast<WindowIndex>(window));
        if (top->width() < top->minimumSizeHint().width()) {
            continue;
        }
        // Once the layouts have taken the window's last size.
        for (QAbstractScrollArea* scroller : top->findChildren<QAbstractScrollArea*>()) {
            QScrollBar* bar = scroller->horizontalScrollBar();
            EXPECT_TRUE(QTest::qWaitFor([bar] { return !bar->isVisible(); }, 2000))
                << window << " " << scroller->metaObject()->className();
        }
    }
}

// The contents ask for a width the screen has: each list asks for room
// for its column titles, not for more.
TEST_F(Geometry, EveryWindowWantsNoMoreWidthThanTheScreenHas) {
    open_every_window();
    for (int window = 0; window < WINDOW_COUNT; ++window) {
        QWidget* top = window_widget(static_cast<WindowIndex>(window));
        int frame = top->frameGeometry().width() - top->width();
        EXPECT_LE(top->sizeHint().width() + frame, area(top).width()) << window;
    }
}

// Each column of a list in sight shows its whole title, and no column lies
// past the list's right edge.
TEST_F(Geometry, EveryColumnShowsItsTitle) {
    open_every_window();
    for (int window = 0; window < WINDOW_COUNT; ++window) {
        QWidget* top = window_widget(static_cast<WindowIndex>(window));
        for (QTreeView* list : top->findChildren<QTreeView*>()) {
            if (!list->isVisible()) {
                continue;
            }
            QHeaderView* header = list->header();
            for (int column = 0; column < header->count(); ++column) {
                QString title = list->model()->headerData(column, Qt::Horizontal).toString();
                EXPECT_GE(header->sectionSize(column),
                          header->fontMetrics().horizontalAdvance(title))
                    << window << " " << title.toStdString();
                EXPECT_LE(header->sectionViewportPosition(column) + header->sectionSize(column),
                          list->viewport()->width())
                    << window << " " << title.toStdString();
            }
        }
    }
}

// A window taller than the screen scrolls its contents: each control can
// still be brought into view.
TEST_F(Geometry, AWindowTallerThanTheScreenScrollsToEachControl) {
    open_every_window();
    QWidget* top = window_widget(WINDOW_MAIN);
    intuition::choose_tab(gadget(GID_TABS), 3);
    real_events::activate(top);
    // Shown from the top, then the focus goes back from Save to the last
    // field, at the bottom.
    widget(GID_MIME_LIST)->setFocus(Qt::TabFocusReason);
    widget(GID_SAVE)->setFocus(Qt::TabFocusReason);
    real_events::key(top, Qt::Key_Backtab);
    QWidget* field = widget(GID_MIME_DEFAULT);
    ASSERT_EQ(QApplication::focusWidget(), field);
    QRect shown(field->mapTo(top, QPoint()), field->size());
    EXPECT_TRUE(top->rect().contains(shown));
}

// Each window opens at the size its contents ask for, all pages made,
// bounded only by the room the screen leaves it with its frame: less by no
// more than the rounding of a scaled pixel.
// Where the window manager tells no frame, the editor leaves room for one
// of a few lines of text.
TEST_F(Geometry, EveryWindowOpensAtItsNaturalSize) {
    open_every_window();
    for (int window = 0; window < WINDOW_COUNT; ++window) {
        QWidget* top = window_widget(static_cast<WindowIndex>(window));
        expect_natural_size(top, std::to_string(window));
    }
}

// The window system gives a window back a little off the size asked for at
// its first opening: a pixel at a scale that is no whole number, a few where
// a compositor adds its borders. It still grows to its largest page once
// drawn.
class GivenBackOff : public Geometry, public ::testing::WithParamInterface<QSize> {};

TEST_P(GivenBackOff, AWindowStillGrowsToItsPages) {
    pick_row(GID_SERVER_LIST, 0);
    pass();
    command(WINDOW_MAIN, GID_SERVER_PROPS);
    QWidget* top = window_widget(WINDOW_SERVER);
    top->resize(top->size() + GetParam());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    QTest::qWait(50);
    expect_natural_size(top, "server");
}

INSTANTIATE_TEST_SUITE_P(Offs, GivenBackOff, ::testing::Values(QSize(0, -1), QSize(4, 2)));

// The main window opens centred on its screen; each property window is a
// dialog of it, transient for it, and opens centred over it.
TEST_F(Geometry, PropertyWindowsAreDialogsCentredOverTheMainWindow) {
    open_every_window();
    QWidget* main = window_widget(WINDOW_MAIN);
    expect_centred(main->frameGeometry(), area(main), "main");
    for (int window = WINDOW_SERVER; window < WINDOW_COUNT; ++window) {
        QWidget* top = window_widget(static_cast<WindowIndex>(window));
        EXPECT_EQ(top->windowHandle()->transientParent(), main->windowHandle()) << window;
        EXPECT_EQ(top->windowType(), Qt::Dialog) << window;
        expect_centred(top->frameGeometry(), main->frameGeometry(), std::to_string(window));
    }
    EXPECT_EQ(main->windowType(), Qt::Window);
}

// Over the main window where a person moved it, as far as the screen goes.
TEST_F(Geometry, APropertyWindowOpensOverTheMainWindowWhereItWasMoved) {
    open_every_window();
    QWidget* main = window_widget(WINDOW_MAIN);
    QWidget* user = window_widget(WINDOW_USER);
    command(WINDOW_USER, GID_USR_CANCEL);
    QRect room = area(main);
    main->move(room.topLeft());
    QTest::qWait(50);
    command(WINDOW_SERVER, GID_SRV_USER_PROPS);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(user));
    QRect frame = user->frameGeometry();
    EXPECT_TRUE(room.contains(frame));
    if (frame.left() > room.left() && frame.top() > room.top()) {
        expect_centred(frame, main->frameGeometry(), "user");
    }
}

// The person's own size is kept when a window opens again.
TEST_F(Geometry, AResizedWindowOpensAgainAtItsSize) {
    open_every_window();
    QWidget* user = window_widget(WINDOW_USER);
    QSize chosen = user->size() - QSize(20, 20);
    user->resize(chosen);
    command(WINDOW_USER, GID_USR_CANCEL);
    ASSERT_FALSE(user->isVisible());
    command(WINDOW_SERVER, GID_SRV_USER_PROPS);
    ASSERT_TRUE(user->isVisible());
    EXPECT_EQ(user->size(), chosen);
}

}  // namespace
