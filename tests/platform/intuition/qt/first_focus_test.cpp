// A window opens with the focus, shown, on the control a person types into
// first: the first field of a property window, the first field of the main
// window's first page. Keys typed right after the window opens go there.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "qt_fixture.h"
#include "real_events.h"

namespace {

using real_events::window_widget;

class FirstFocus : public QtEditorOn {
protected:
    FirstFocus()
        : QtEditorOn(
              "server 'www' 80\nvhost 'host' 0\npath '/p' 'a' 0 0 0 0\n"
              "user 'ann'\nuserpassword 'pw'\nuserlevel 1\nuserflags 1\n") {}

    // Opens the window as a person does, from the window that lists its
    // entry, which is open; the main window is open already.
    void open(WindowIndex window) {
        struct Opener {
            WindowIndex from;
            GadgetId list;
            GadgetId button;
        };
        static const Opener openers[WINDOW_COUNT] = {
            {},
            {WINDOW_MAIN, GID_SERVER_LIST, GID_SERVER_PROPS},
            {WINDOW_SERVER, GID_SRV_VHOST_LIST, GID_SRV_VHOST_PROPS},
            {WINDOW_VHOST, GID_VH_PATH_LIST, GID_VH_PATH_PROPS},
            {WINDOW_SERVER, GID_SRV_USER_LIST, GID_SRV_USER_PROPS}};
        if (window == WINDOW_MAIN) {
            return;
        }
        const Opener& opener = openers[window];
        pick_row(opener.list, 0);
        pass();
        command(opener.from, opener.button);
    }
};

// Each window, the field it opens on, and what that field holds; each opens
// from one before it.
const struct {
    WindowIndex window;
    GadgetId field;
    const char* text;
} FIRST_FIELDS[] = {
    {WINDOW_MAIN, GID_LOGDIR, "logs"},      {WINDOW_SERVER, GID_SRV_NAME, "www"},
    {WINDOW_VHOST, GID_VH_PATTERN, "host"}, {WINDOW_PATH, GID_PATH_VIRTUAL, "/p"},
    {WINDOW_USER, GID_USR_NAME, "ann"},
};

TEST_F(FirstFocus, KeysTypedAsTheWindowOpensGoToItsFirstField) {
    for (const auto& first : FIRST_FIELDS) {
        open(first.window);
        QWidget* top = window_widget(first.window);
        ASSERT_TRUE(real_events::wait_for_keyboard(top)) << first.window;
        EXPECT_EQ(QApplication::focusWidget(), widget(first.field)) << first.window;
        // Typed to whatever has the keyboard, as a person's keys are.
        for (Qt::Key key : {Qt::Key_X, Qt::Key_Y, Qt::Key_Z}) {
            QTest::keyClick(QApplication::focusWidget(), key);
        }
        EXPECT_EQ(text(first.field), std::string(first.text) + "xyz") << first.window;
    }
}

// Opened again, a property window starts over at its first field.
TEST_F(FirstFocus, AWindowOpenedAgainStartsAtItsFirstField) {
    open(WINDOW_SERVER);
    open(WINDOW_USER);
    real_events::key(window_widget(WINDOW_USER), Qt::Key_Tab);
    ASSERT_NE(QApplication::focusWidget(), widget(GID_USR_NAME));
    command(WINDOW_USER, GID_USR_CANCEL);
    command(WINDOW_SERVER, GID_SRV_USER_PROPS);
    // The control that takes the keys once the window is active.
    EXPECT_EQ(window_widget(WINDOW_USER)->focusWidget(), widget(GID_USR_NAME));
}

}  // namespace
