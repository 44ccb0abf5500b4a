// Where the keyboard goes when the control that has it is disabled, and the
// keys that turn a window's pages from wherever its focus is, on every
// backend.
#include "editor_fixture.h"
#include "gui/window_protocol.h"

#include <string>

namespace {

const char* const ONE_OF_EACH =
    "indexfile 'index.html'\n"
    "mimetype 'html' 'text/html'\n"
    "user 'global'\n"
    "server 'A' 80\n"
    "vhost 'a1' 0\n"
    "path '/p1/' 'x' 0 0 0 0\n"
    "user 'ua'\n";

class KeyboardFocus : public EditorOn {
protected:
    KeyboardFocus() : EditorOn(ONE_OF_EACH) {}

    intuition::Object* focused(WindowIndex window) {
        return intuition::focused_gadget(window_object(window));
    }

    // The current page of the window's tab strip, as its description says.
    int current_page(WindowIndex window) {
        std::string description = intuition::describe(window_object(window));
        std::size_t strip = description.find("clicktab ");
        std::size_t current = description.find(" current ", strip);
        return std::stoi(description.substr(current + 9));
    }

    // Opens the Virtual Host window of the first server's first host (of
    // its first server, as the file has it).
    void open_first_host() {
        VHostNode* host =
            exec::first<VHostNode>(exec::first<ServerNode>(model().servers)->vhosts());
        open_vhost_window(host);
    }
};

// The Delete button takes its row away, and with the last row it goes
// grey: the keyboard is then on the list it served, never on Save or OK.
TEST_F(KeyboardFocus, AfterTheLastRowIsDeletedTheKeyboardIsOnItsList) {
    const struct {
        WindowIndex window;
        int tab;  // of the main window; -1 for a property window
        GadgetId list;
        GadgetId remove;
    } deletes[] = {
        {WINDOW_VHOST, -1, GID_VH_PATH_LIST, GID_VH_PATH_DELETE},
        {WINDOW_MAIN, 0, GID_INDEX_LIST, GID_INDEX_DELETE},
        {WINDOW_MAIN, 1, GID_SERVER_LIST, GID_SERVER_DELETE},
        {WINDOW_MAIN, 2, GID_USER_LIST, GID_USER_DELETE},
        {WINDOW_MAIN, 3, GID_MIME_LIST, GID_MIME_DELETE},
    };
    for (const auto& d : deletes) {
        if (d.window == WINDOW_VHOST) {
            open_first_host();
        } else {
            intuition::choose_tab(gadget(GID_TABS), d.tab);
        }
        pick_row(d.list, 0);
        pass();
        intuition::focus(gadget(d.remove));
        intuition::press(gadget(d.remove));
        pass();
        ASSERT_EQ(rows(d.list).size(), 0u) << d.remove;
        ASSERT_FALSE(enabled(d.remove)) << d.remove;
        EXPECT_EQ(focused(d.window), gadget(d.list)) << d.remove;
    }
}

// A field that edits the row goes grey with the row: the keyboard goes to
// the list too.
TEST_F(KeyboardFocus, AFieldOfADeletedRowLeavesTheKeyboardOnItsList) {
    pick_row(GID_MIME_LIST, 0);
    pass();
    intuition::focus(gadget(GID_MIME_TYPE));
    command(WINDOW_MAIN, GID_MIME_DELETE);
    ASSERT_FALSE(enabled(GID_MIME_TYPE));
    EXPECT_EQ(focused(WINDOW_MAIN), gadget(GID_MIME_LIST));
}

// Ctrl+Tab and Ctrl+Shift+Tab turn the pages with the focus on the
// window's buttons, round from the first page to the last, and the focus
// stays where it was.
TEST_F(KeyboardFocus, PageKeysTurnThePagesFromTheButtons) {
    const struct {
        WindowIndex window;
        GadgetId button;
        int direction;
        int page;  // after the key
    } turns[] = {
        {WINDOW_MAIN, GID_SAVE, 1, 1},          {WINDOW_MAIN, GID_USE, 1, 2},
        {WINDOW_MAIN, GID_CANCEL, -1, 1},       {WINDOW_MAIN, GID_SAVE, -1, 0},
        {WINDOW_MAIN, GID_USE, -1, 4},          {WINDOW_SERVER, GID_SRV_OK, 1, 1},
        {WINDOW_SERVER, GID_SRV_CANCEL, 1, 2},  {WINDOW_SERVER, GID_SRV_OK, 1, 0},
        {WINDOW_SERVER, GID_SRV_CANCEL, -1, 2},
    };
    open_server_window(exec::first<ServerNode>(model().servers));
    for (const auto& t : turns) {
        intuition::focus(gadget(t.button));
        intuition::turn_page(window_object(t.window), t.direction);
        EXPECT_EQ(current_page(t.window), t.page) << t.button;
        EXPECT_EQ(focused(t.window), gadget(t.button)) << t.button;
    }
}

}  // namespace
