// The commands of the main window, through its queued input and, for a
// few, through real clicks and keys.
#include <sys/stat.h>

#include "editor_fixture.h"
#include "platform/dos/dos.h"

namespace {

// Runs the editor on a small file with two servers, A and B, and checks what each main window
// command does to the lists, fields, property windows and files on disk. Most tests send a
// gadget's command with command() and then read the rows and the enabled state; picking a row only
// queues input, so pass() must follow before the editor acts on it. Typing fills a field, and the
// field's own command carries the text into the entry. Save, Use and Cancel are judged by whether
// the loop ends and by the permanent file and the one in use.
const char* const servers_file =
    "indexfile 'index.html'\n"
    "mimetype 'html' 'text/html'\n"
    "user 'global'\n"
    "server 'A' 80\n"
    "vhost 'a1' 0\n"
    "path '/p1/' 'x' 0 0 0 0\n"
    "user 'ua'\n"
    "server 'B' 81\n"
    "vhost 'b1' 0\n"
    "path '/pb/' 'y' 0 0 0 0\n"
    "user 'ub'\n";

class MainCommands : public EditorOn {
protected:
    MainCommands() : EditorOn(servers_file) {}

    // Counts from 0 in list order and does not look for the end, so n must be below the number of
    // servers: server(2) works only once New Server has added a third.
    ServerNode* server(int n) {
        ServerNode* s = exec::first<ServerNode>(model().servers);
        while (n-- > 0) {
            s = exec::next(s);
        }
        return s;
    }

    // The open requester as title, message and button joined by bars, or an empty string once it
    // has been answered.
    std::string requester() { return intuition::requester_of(window_object(WINDOW_MAIN)); }
};

TEST_F(MainCommands, IndexFilesNewEditDelete) {
    // The new entry starts with the same text as the one from the file, so only the selected row
    // number tells which of the two the field edits.
    command(WINDOW_MAIN, GID_INDEX_NEW);
    EXPECT_EQ(rows(GID_INDEX_LIST), (std::vector<std::string>{"index.html", "index.html"}));
    EXPECT_EQ(selected(GID_INDEX_LIST), 1) << "the new entry is the one its field edits";
    EXPECT_TRUE(enabled(GID_INDEX_NAME));
    EXPECT_EQ(text(GID_INDEX_NAME), "index.html");
    EXPECT_TRUE(enabled(GID_INDEX_DELETE));

    type_text(GID_INDEX_NAME, "home.htm");
    command(WINDOW_MAIN, GID_INDEX_NAME);
    EXPECT_EQ(rows(GID_INDEX_LIST), (std::vector<std::string>{"index.html", "home.htm"}));

    // One row is left after this, but it is not selected in place of the deleted one: the field
    // empties and goes grey until a row is picked.
    command(WINDOW_MAIN, GID_INDEX_DELETE);
    EXPECT_EQ(rows(GID_INDEX_LIST), std::vector<std::string>{"index.html"});
    EXPECT_EQ(selected(GID_INDEX_LIST), -1);
    EXPECT_FALSE(enabled(GID_INDEX_NAME));
    EXPECT_EQ(text(GID_INDEX_NAME), "");
    EXPECT_FALSE(enabled(GID_INDEX_DELETE));

    pick_row(GID_INDEX_LIST, 0);
    pass();
    EXPECT_EQ(text(GID_INDEX_NAME), "index.html");
    command(WINDOW_MAIN, GID_INDEX_DELETE);
    EXPECT_TRUE(rows(GID_INDEX_LIST).empty());
    EXPECT_FALSE(enabled(GID_INDEX_DELETE));
}

// No row has been picked, so the typed text has no entry to go to and both lists must keep what
// the file gave them.
TEST_F(MainCommands, FieldEditWithoutACurrentEntryDoesNothing) {
    type_text(GID_INDEX_NAME, "ignored");
    command(WINDOW_MAIN, GID_INDEX_NAME);
    type_text(GID_MIME_EXT, "ignored");
    command(WINDOW_MAIN, GID_MIME_EXT);
    EXPECT_EQ(rows(GID_INDEX_LIST), std::vector<std::string>{"index.html"});
    EXPECT_EQ(rows(GID_MIME_LIST), std::vector<std::string>{"html|text/html"});
}

TEST_F(MainCommands, MimeTypesNewEditDelete) {
    command(WINDOW_MAIN, GID_MIME_NEW);
    EXPECT_EQ(rows(GID_MIME_LIST), (std::vector<std::string>{"html|text/html", "|"}));
    EXPECT_TRUE(enabled(GID_MIME_EXT));
    EXPECT_TRUE(enabled(GID_MIME_TYPE));
    EXPECT_EQ(text(GID_MIME_EXT), "");
    EXPECT_TRUE(enabled(GID_MIME_DELETE));
    // Each field is reported by itself and changes its own half of the row: '|' becomes 'svg|' and
    // then 'svg|image/svg+xml'.
    type_text(GID_MIME_EXT, "svg");
    command(WINDOW_MAIN, GID_MIME_EXT);
    type_text(GID_MIME_TYPE, "image/svg+xml");
    command(WINDOW_MAIN, GID_MIME_TYPE);
    EXPECT_EQ(rows(GID_MIME_LIST),
              (std::vector<std::string>{"html|text/html", "svg|image/svg+xml"}));
    pick_row(GID_MIME_LIST, 0);
    pass();
    EXPECT_EQ(text(GID_MIME_TYPE), "text/html");
    command(WINDOW_MAIN, GID_MIME_DELETE);
    EXPECT_EQ(rows(GID_MIME_LIST), std::vector<std::string>{"svg|image/svg+xml"});
    EXPECT_FALSE(enabled(GID_MIME_EXT));
    EXPECT_EQ(text(GID_MIME_TYPE), "");
}

TEST_F(MainCommands, NewServerWithItsHostAndPath) {
    command(WINDOW_MAIN, GID_SERVER_NEW);
    EXPECT_EQ(rows(GID_SERVER_LIST), (std::vector<std::string>{"A|80", "B|81", "New Server|82"}));
    ServerNode* made = server(2);
    EXPECT_EQ(intuition::selected_node_of(gadget(GID_SERVER_LIST)), made);
    EXPECT_TRUE(enabled(GID_SERVER_PROPS));
    EXPECT_TRUE(enabled(GID_SERVER_DELETE));
    VHostNode* host = exec::first<VHostNode>(made->vhosts());
    ASSERT_NE(host, nullptr);
    // '#?' is the AmigaDOS pattern that matches any name, so the new server answers for every host
    // from the start.
    EXPECT_STREQ(host->pattern.c_str(), "#?");
    EXPECT_EQ(host->priority(), -128);
    EXPECT_EQ(host->server(), made);
    PathNode* path = exec::first<PathNode>(host->paths());
    ASSERT_NE(path, nullptr);
    EXPECT_STREQ(path->virtual_path.c_str(), "/");
    EXPECT_STREQ(path->actual_path.c_str(), "htdocs");
    EXPECT_EQ(path->level[LEVEL_LINKS], 5);
    EXPECT_FALSE(window_open(WINDOW_SERVER));
}

// Each allocation of New Server failed in turn adds nothing, until the
// first number past its last allocation, where the server comes whole.
TEST_F(MainCommands, NewServerOutOfMemoryAddsNothing) {
    constexpr long MOST = 30;
    long n = 1;
    // If the command makes five allocations, n from 1 to 5 leaves two rows and n = 6 gives the
    // third. A server added without its host or path would also end the loop, and the checks on
    // both below would catch it.
    for (; n <= MOST; ++n) {
        exec::fail_allocation(n);
        command(WINDOW_MAIN, GID_SERVER_NEW);
        // Switched off before the rows are read, so that a failure still pending cannot hit
        // anything but the command.
        exec::fail_allocation(0);
        if (rows(GID_SERVER_LIST).size() != 2u) {
            break;
        }
    }
    // More than 1 means that at least one failure really struck; at most MOST means the loop ended
    // by its break and did not just run out.
    EXPECT_GT(n, 1);
    ASSERT_LE(n, MOST);
    ASSERT_EQ(rows(GID_SERVER_LIST).size(), 3u);
    VHostNode* host = exec::first<VHostNode>(server(2)->vhosts());
    ASSERT_NE(host, nullptr);
    EXPECT_NE(exec::first<PathNode>(host->paths()), nullptr);
}

// Deleting a server closes every window that shows it or one of its
// entries; windows of the other server stay.
TEST_F(MainCommands, DeletingAServerClosesItsWindows) {
    // Both pointers are taken before the deletion, since B then moves up to row 0. Afterwards only
    // b may be used.
    ServerNode* a = server(0);
    ServerNode* b = server(1);
    open_server_window(a);
    open_vhost_window(exec::first<VHostNode>(a->vhosts()));
    open_path_window(exec::first<PathNode>(exec::first<VHostNode>(a->vhosts())->paths()));
    open_user_window(exec::first<UserNode>(b->users()));
    pick_row(GID_SERVER_LIST, 0);
    pass();
    command(WINDOW_MAIN, GID_SERVER_DELETE);
    EXPECT_EQ(rows(GID_SERVER_LIST), std::vector<std::string>{"B|81"});
    EXPECT_FALSE(window_open(WINDOW_SERVER));
    EXPECT_FALSE(window_open(WINDOW_VHOST));
    EXPECT_FALSE(window_open(WINDOW_PATH));
    EXPECT_TRUE(window_open(WINDOW_USER));
    EXPECT_FALSE(enabled(GID_SERVER_PROPS));

    // B's user window is still open from the first half; with its host window beside it, deleting
    // the last server must close both.
    open_vhost_window(exec::first<VHostNode>(b->vhosts()));
    open_user_window(exec::first<UserNode>(b->users()));
    pick_row(GID_SERVER_LIST, 0);
    pass();
    command(WINDOW_MAIN, GID_SERVER_DELETE);
    EXPECT_FALSE(window_open(WINDOW_VHOST));
    EXPECT_FALSE(window_open(WINDOW_USER));
    EXPECT_TRUE(rows(GID_SERVER_LIST).empty());
}

TEST_F(MainCommands, DeletingAServerWhoseWindowWasClosedDetachesItsUserList) {
    open_server_window(server(0));
    command(WINDOW_SERVER, GID_SRV_CANCEL);
    // Cancel closes the window but leaves the user list attached to its gadget, so the deletion
    // has to detach it even though no window shows it. Otherwise the gadget would go on pointing
    // into a deleted server.
    ASSERT_EQ(intuition::labels_of(gadget(GID_SRV_USER_LIST)), server(0)->users());
    pick_row(GID_SERVER_LIST, 0);
    pass();
    command(WINDOW_MAIN, GID_SERVER_DELETE);
    EXPECT_EQ(intuition::labels_of(gadget(GID_SRV_USER_LIST)), nullptr);
    EXPECT_TRUE(rows(GID_SRV_USER_LIST).empty());
}

TEST_F(MainCommands, GlobalUsersNewAndDelete) {
    command(WINDOW_MAIN, GID_USER_NEW);
    EXPECT_EQ(rows(GID_USER_LIST), (std::vector<std::string>{"global||0", "New User|********|1"}));
    UserNode* made = exec::next(exec::first<UserNode>(model().global_users));
    EXPECT_STREQ(made->password.c_str(), "quartzly");
    // Unlike New Server, this command selects nothing, so the row must be picked before Properties
    // or Delete has a user to work on.
    EXPECT_EQ(selected(GID_USER_LIST), -1);
    EXPECT_FALSE(window_open(WINDOW_USER));

    pick_row(GID_USER_LIST, 1);
    pass();
    EXPECT_TRUE(enabled(GID_USER_PROPS));
    command(WINDOW_MAIN, GID_USER_PROPS);
    EXPECT_EQ(title(WINDOW_USER), "Properties for 'New User'");
    EXPECT_EQ(text(GID_USR_PASSWORD), made->password.c_str());
    // The user goes while its window is open, so the window must close and also drop its entry;
    // made is not to be used from here on.
    command(WINDOW_MAIN, GID_USER_DELETE);
    EXPECT_FALSE(window_open(WINDOW_USER));
    EXPECT_EQ(entry_of(WINDOW_USER), nullptr);
    EXPECT_EQ(rows(GID_USER_LIST), std::vector<std::string>{"global||0"});
    EXPECT_FALSE(enabled(GID_USER_DELETE));
}

TEST_F(MainCommands, DynDnsSwitchFollowsAClick) {
    intuition::click_checkbox(gadget(GID_DYN_ACTIVE));
    // A real click comes through the backend's own input, so the test waits for it with a limit
    // where other tests make a single pass.
    pass_within(2000);
    EXPECT_EQ(text(GID_DYN_ACTIVE), "on");
    EXPECT_TRUE(enabled(GID_DYN_BASIC_GROUP));
    EXPECT_TRUE(enabled(GID_DYN_ACCOUNT_GROUP));
    EXPECT_FALSE(loop_ends());
    intuition::click_checkbox(gadget(GID_DYN_ACTIVE));
    pass_within(2000);
    EXPECT_EQ(text(GID_DYN_ACTIVE), "off");
    EXPECT_FALSE(enabled(GID_DYN_BASIC_GROUP));
    EXPECT_FALSE(enabled(GID_DYN_ACCOUNT_GROUP));
}

TEST_F(MainCommands, SaveWritesBothFilesAndQuits) {
    // No command for this field follows, so Save has to read the text from the field itself.
    type_text(GID_LOGDIR, "saved logs");
    command(WINDOW_MAIN, GID_SAVE);
    EXPECT_TRUE(loop_ends());
    std::string written = read_file(envarc_file());
    EXPECT_EQ(read_file(env_file()), written);
    EXPECT_NE(written.find("logdir 'saved logs'\n"), std::string::npos);
    EXPECT_NE(written.find("# ------------------ A\nserver 'A' 80\nvhost 'a1' 0\n"
                           "path '/p1/' 'x' 0 0 0 0\nuser 'ua'\n"),
              std::string::npos);
}

TEST_F(MainCommands, UseWritesTheFileInUseOnly) {
    command(WINDOW_MAIN, GID_USE);
    EXPECT_TRUE(loop_ends());
    EXPECT_FALSE(file_exists(envarc_file()));
    // The 32 characters are the header line with its line end and the '#' after it. The file began
    // with 'indexfile' before, so the header shows it was written anew.
    EXPECT_EQ(read_file(env_file()).substr(0, 32), "# Created with QuillMarshPrefs\n#");
}

TEST_F(MainCommands, CancelWritesNothing) {
    // An edit is made first, so that Cancel has something to throw away.
    command(WINDOW_MAIN, GID_INDEX_NEW);
    command(WINDOW_MAIN, GID_CANCEL);
    EXPECT_TRUE(loop_ends());
    EXPECT_EQ(read_file(env_file()), servers_file);
    EXPECT_FALSE(file_exists(envarc_file()));
}

TEST_F(MainCommands, AltUPressesUse) {
    intuition::press_shortcut(window_object(WINDOW_MAIN), 'u');
    pass_within(3000);
    EXPECT_TRUE(file_exists(env_file()));
    // The file was there before the key was pressed, so only its changed text proves that Use ran.
    EXPECT_NE(read_file(env_file()), servers_file);
}

// A write that fails is reported, and the editor goes on with every edit
// in place; the file in use is not written either when the permanent one
// cannot be.
TEST_F(MainCommands, FailedSaveKeepsTheEditorRunning) {
    std::string in_use = read_file(env_file());
    // A plain file in the middle of the path makes opening fail with 'Not a directory', whatever
    // rights the user running the tests has.
    write_file(envarc_.file("blocker"), "a file where a directory should be\n");
    // The editor is already running, so this works only because the directory is looked up at the
    // time of saving.
    setenv("QUILLMARSH_ENVARC", envarc_.file("blocker/dir").c_str(), 1);
    command(WINDOW_MAIN, GID_INDEX_NEW);
    std::string message = "Unable to write 'ENVARC:quillmarsh.prefs' (" +
                          envarc_.file("blocker/dir/quillmarsh.prefs") + "): Not a directory";
    EXPECT_EQ(messages_of([this] { command(WINDOW_MAIN, GID_SAVE); }), message + "\n");
    EXPECT_FALSE(loop_ends());
    EXPECT_EQ(read_file(env_file()), in_use);
    EXPECT_EQ(requester(), "Not Saved - QuillMarsh Preferences|" + message + "|OK");
    intuition::answer_requester(window_object(WINDOW_MAIN));
    EXPECT_EQ(requester(), "");
    EXPECT_EQ(rows(GID_INDEX_LIST).size(), 2u);

    // The same session then saves to a good directory, which shows that a failed save leaves
    // nothing behind to block the next.
    setenv("QUILLMARSH_ENVARC", envarc_.path().c_str(), 1);
    command(WINDOW_MAIN, GID_SAVE);
    EXPECT_TRUE(loop_ends());
    EXPECT_EQ(read_file(envarc_file()), read_file(env_file()));
}

TEST_F(MainCommands, FailedUseKeepsTheEditorRunning) {
    // The limit lets the write begin before it fails, so the old file survives only if the new
    // text does not go straight over it.
    dos::fail_writes_after(10);
    std::string message =
        "Unable to write 'ENV:quillmarsh.prefs' (" + env_file() + "): No space left on device";
    EXPECT_EQ(messages_of([this] { command(WINDOW_MAIN, GID_USE); }), message + "\n");
    // Lifts the limit, which would otherwise stay in force for later writes.
    dos::fail_writes_after(-1);
    EXPECT_FALSE(loop_ends());
    EXPECT_EQ(read_file(env_file()), servers_file) << "the previous file stays";
    EXPECT_EQ(requester(), "Not Saved - QuillMarsh Preferences|" + message + "|OK");
    intuition::answer_requester(window_object(WINDOW_MAIN));
}

}  // namespace
