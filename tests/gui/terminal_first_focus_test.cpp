// On the terminal, too, a window opens with the focus on the control the
// window build chose: the first field of each property window, the first
// field of the main window's first page.
#include "editor_fixture.h"
#include "platform/intuition/terminal/terminal_testing.h"

namespace {

class TerminalFirstFocus : public EditorOn {
protected:
    TerminalFirstFocus()
        : EditorOn(
              "server 'www' 80\nvhost 'host' 0\npath '/p' 'a' 0 0 0 0\n"
              "user 'ann'\nuserpassword 'pw'\nuserlevel 1\nuserflags 1\n") {}

    intuition::Object* focused(WindowIndex window) {
        return intuition::focused_gadget(window_object(window));
    }
};

TEST_F(TerminalFirstFocus, EachWindowOpensOnItsFirstField) {
    EXPECT_EQ(focused(WINDOW_MAIN), gadget(GID_LOGDIR));
    // Each window opens from the one before it in the table.
    const struct {
        WindowIndex from;
        GadgetId list;
        GadgetId button;
        WindowIndex window;
        GadgetId field;
    } windows[] = {
        {WINDOW_MAIN, GID_SERVER_LIST, GID_SERVER_PROPS, WINDOW_SERVER, GID_SRV_NAME},
        {WINDOW_SERVER, GID_SRV_VHOST_LIST, GID_SRV_VHOST_PROPS, WINDOW_VHOST, GID_VH_PATTERN},
        {WINDOW_VHOST, GID_VH_PATH_LIST, GID_VH_PATH_PROPS, WINDOW_PATH, GID_PATH_VIRTUAL},
        {WINDOW_SERVER, GID_SRV_USER_LIST, GID_SRV_USER_PROPS, WINDOW_USER, GID_USR_NAME},
    };
    for (const auto& w : windows) {
        pick_row(w.list, 0);
        pass();
        command(w.from, w.button);
        ASSERT_TRUE(window_open(w.window)) << w.window;
        EXPECT_EQ(focused(w.window), gadget(w.field)) << w.window;
    }
}

// Opened again, a property window starts over at its first field.
TEST_F(TerminalFirstFocus, AWindowOpenedAgainStartsAtItsFirstField) {
    pick_row(GID_SERVER_LIST, 0);
    pass();
    command(WINDOW_MAIN, GID_SERVER_PROPS);
    ASSERT_TRUE(window_open(WINDOW_SERVER));
    intuition::send_key(intuition::Key::TAB);
    ASSERT_NE(focused(WINDOW_SERVER), gadget(GID_SRV_NAME));
    command(WINDOW_SERVER, GID_SRV_CANCEL);
    command(WINDOW_MAIN, GID_SERVER_PROPS);
    ASSERT_TRUE(window_open(WINDOW_SERVER));
    EXPECT_EQ(focused(WINDOW_SERVER), gadget(GID_SRV_NAME));
}

}  // namespace
