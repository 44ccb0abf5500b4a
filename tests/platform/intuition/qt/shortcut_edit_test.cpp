// Real key and mouse events: a field that reports its edits, typed into, and
// every way out of the editor, by shortcut, click, close request and break.
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <csignal>

#include "qt_fixture.h"
#include "real_events.h"

namespace {

using namespace real_events;

const char* const edited_file =
    "indexfile 'index.html'\n"
    "indexfile 'index.htm'\n"
    "mimetype 'html' 'text/html'\n"
    "mimetype 'txt' 'text/plain'\n"
    "server 'A' 80\n"
    "vhost 'a1' 0\n"
    "path '/p/' 'x' 0 0 0 0\n"
    "user 'ua'\n";

enum Way { SAVE_KEY, USE_KEY, CANCEL_KEY, SAVE_CLICK, USE_CLICK, CANCEL_CLICK, CLOSE, BREAK };

struct Field {
    const char* name;
    GadgetId list;
    GadgetId field;
    int page;
    const char* typed;
    const char* line_after;  // the row's line in the file written
};

const Field fields[] = {
    {"index name", GID_INDEX_LIST, GID_INDEX_NAME, 0, "start.html", "indexfile 'start.html'"},
    {"MIME extension", GID_MIME_LIST, GID_MIME_EXT, 3, "xhtml", "mimetype 'xhtml' 'text/html'"},
    {"MIME type", GID_MIME_LIST, GID_MIME_TYPE, 3, "text/x-h", "mimetype 'html' 'text/x-h'"},
};

const struct {
    Way way;
    const char* name;
    bool writes_in_use;
    bool writes_permanent;
} ways[] = {
    {SAVE_KEY, "Alt+S", true, true},         {USE_KEY, "Alt+U", true, false},
    {CANCEL_KEY, "Alt+C", false, false},     {SAVE_CLICK, "Save clicked", true, true},
    {USE_CLICK, "Use clicked", true, false}, {CANCEL_CLICK, "Cancel clicked", false, false},
    {CLOSE, "close request", false, false},  {BREAK, "break", false, false},
};

class ShortcutEdit : public QtEditorTest {
protected:
    // The row "html" or "index.htm" chosen with the mouse, then the field
    // focused with a click and typed into, when `typed` is given.
    void edit(const Field& f, const char* typed) {
        QWidget* main = window_widget(WINDOW_MAIN);
        main->show();
        activate(main);
        click_tab(widget(GID_TABS), f.page);
        click_row(widget(f.list), f.list == GID_INDEX_LIST ? 1 : 0);
        settle();
        ASSERT_TRUE(enabled(f.field)) << f.name;
        click(widget(f.field));
        ASSERT_EQ(QApplication::focusWidget(), widget(f.field)) << f.name;
        if (typed != nullptr) {
            type(widget(f.field), typed);
        }
    }

    void leave(Way way) {
        QWidget* main = window_widget(WINDOW_MAIN);
        switch (way) {
            case SAVE_KEY: key(main, Qt::Key_S, Qt::AltModifier); break;
            case USE_KEY: key(main, Qt::Key_U, Qt::AltModifier); break;
            case CANCEL_KEY: key(main, Qt::Key_C, Qt::AltModifier); break;
            case SAVE_CLICK: click(widget(GID_SAVE)); break;
            case USE_CLICK: click(widget(GID_USE)); break;
            case CANCEL_CLICK: click(widget(GID_CANCEL)); break;
            case CLOSE: main->close(); break;
            case BREAK: std::raise(SIGINT); break;
        }
    }
};

// Every property window open, or none.
void open_every_property_window() {
    ServerNode* server = exec::first<ServerNode>(model().servers);
    VHostNode* host = exec::first<VHostNode>(server->vhosts());
    open_server_window(server);
    open_vhost_window(host);
    open_path_window(exec::first<PathNode>(host->paths()));
    open_user_window(exec::first<UserNode>(server->users()));
}

TEST_F(ShortcutEdit, EveryWayOutWithAnEditInAReportingField) {
    for (const Field& f : fields) {
        for (const auto& w : ways) {
            for (bool property_windows : {false, true}) {
                SCOPED_TRACE(std::string(f.name) + ", " + w.name +
                             (property_windows ? ", property windows open" : ""));
                write_file(env_file(), edited_file);
                std::remove(envarc_file().c_str());
                start(edited_file);
                ASSERT_TRUE(started_well());
                edit(f, f.typed);
                if (property_windows) {
                    open_every_property_window();
                }
                leave(w.way);
                EXPECT_TRUE(settle_until_quit());
                std::string in_use = read_file(env_file());
                if (w.writes_in_use) {
                    EXPECT_NE(in_use.find(std::string(f.line_after) + "\n"), std::string::npos)
                        << in_use;
                } else {
                    EXPECT_EQ(in_use, edited_file);
                }
                EXPECT_EQ(file_exists(envarc_file()), w.writes_permanent);
                if (w.writes_permanent) {
                    EXPECT_EQ(read_file(envarc_file()), in_use);
                }
                // Shut down with the focus still in the field.
                gui_cleanup();
            }
        }
    }
}

// The shortcut's button reports after the field, as with a click.
TEST_F(ShortcutEdit, TheFieldsGadgetUpComesBeforeTheButtons) {
    start(edited_file);
    ASSERT_TRUE(started_well());
    edit(fields[0], "first.htm");
    key(window_widget(WINDOW_MAIN), Qt::Key_U, Qt::AltModifier);
    QTest::qWait(120);
    EXPECT_EQ(intuition::WM_HANDLEINPUT(window_object(WINDOW_MAIN)),
              intuition::WMHI_GADGETUP | GID_INDEX_NAME);
    EXPECT_EQ(intuition::WM_HANDLEINPUT(window_object(WINDOW_MAIN)),
              intuition::WMHI_GADGETUP | GID_USE);
    EXPECT_EQ(intuition::WM_HANDLEINPUT(window_object(WINDOW_MAIN)), 0u);
}

// Disposing the windows with the focus in a reporting field, untouched or
// typed into, reaches no freed object; the sanitizers watch.
TEST_F(ShortcutEdit, ShutdownWithTheFocusInAField) {
    for (const Field& f : fields) {
        for (const char* typed : {static_cast<const char*>(nullptr), "typed"}) {
            SCOPED_TRACE(f.name);
            start(edited_file);
            ASSERT_TRUE(started_well());
            edit(f, typed);
            gui_cleanup();
        }
    }
}

}  // namespace

class WindowFront : public QtEditorTest {};

// Properties for an entry whose window is open brings that window to the
// front with the keyboard, for the same entry and for another.
TEST_F(WindowFront, PropertiesOnAnOpenWindowActivatesIt) {
    start("server 'A' 80\nserver 'B' 81\n");
    ASSERT_TRUE(started_well());
    QWidget* main = window_widget(WINDOW_MAIN);
    QWidget* server = window_widget(WINDOW_SERVER);
    activate(main);
    click_tab(widget(GID_TABS), 1);
    for (int row : {0, 0, 1}) {
        click_row(widget(GID_SERVER_LIST), row);
        settle();
        click(widget(GID_SERVER_PROPS));
        settle();
        EXPECT_TRUE(real_events::wait_for_keyboard(server)) << row;
        activate(main);
        ASSERT_TRUE(real_events::has_keyboard(main));
    }
}

// A window the person made larger keeps its size when opened again.
TEST_F(WindowFront, AResizedWindowKeepsItsSize) {
    start("server 'A' 80\n");
    ASSERT_TRUE(started_well());
    ServerNode* a = exec::first<ServerNode>(model().servers);
    open_server_window(a);
    QWidget* server = window_widget(WINDOW_SERVER);
    QSize larger = server->size() + QSize(120, 80);
    server->resize(larger);
    close_server_window();
    open_server_window(a);
    EXPECT_EQ(server->size(), larger);
}
