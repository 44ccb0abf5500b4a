// The loop: breaks, the drain order, close requests and the window protocol.
#include <csignal>

#include "editor_fixture.h"

namespace {

// A user line above the first server is global; further down, a line belongs to the server or
// virtual host named last above it. So '/p1/' and '/q/' are paths of 'a1', and 'ua' is a user of
// 'A' although it follows 'a2'. No indexfile line is here, so the index list starts empty.
const char* const two_servers =
    "user 'global'\n"
    "server 'A' 80\n"
    "vhost 'a1' 0\n"
    "path '/p1/' 'x' 0 0 0 0\n"
    "path '/q/' 'y' 0 0 0 0\n"
    "vhost 'a2' -1\n"
    "user 'ua'\n"
    "server 'B' 81\n"
    "vhost 'b1' 0\n"
    "user 'ub'\n";

class Loop : public EditorOn {
protected:
    Loop() : EditorOn(two_servers) {}

    // The base class has to start the editor first, since the nodes come from the model it loads.
    // They follow the order of the file, so b is 'B' and q is '/q/'. The pointers lead into the
    // live model: a test reads applied edits through them, and must not follow one whose entry it
    // deleted.
    void SetUp() override {
        EditorOn::SetUp();
        a = exec::first<ServerNode>(model().servers);
        b = exec::next(a);
        a1 = exec::first<VHostNode>(a->vhosts());
        a2 = exec::next(a1);
        p1 = exec::first<PathNode>(a1->paths());
        q = exec::next(p1);
    }

    ServerNode *a = nullptr, *b = nullptr;
    VHostNode *a1 = nullptr, *a2 = nullptr;
    PathNode *p1 = nullptr, *q = nullptr;
};

TEST_F(Loop, BreakWithoutInputQuitsAndWritesNothing) {
    exec::Signal(exec::SIGBREAKF_CTRL_C);
    pass();
    EXPECT_TRUE(loop_ends());
    EXPECT_EQ(directory_listing(envarc_.path()), "");
    EXPECT_EQ(read_file(env_file()), two_servers);
}

TEST_F(Loop, InputThatComesWithABreakIsStillHandled) {
    // The press is queued before the signal, so one pass finds both; the new row shows that the
    // break did not discard it.
    gadget_up(WINDOW_MAIN, GID_INDEX_NEW);
    ASSERT_EQ(std::raise(SIGINT), 0);
    pass();
    EXPECT_TRUE(loop_ends());
    EXPECT_EQ(rows(GID_INDEX_LIST), std::vector<std::string>{"index.html"});
}

TEST_F(Loop, CloseGadgetOfTheMainWindowEndsTheLoopAndLeavesItShown) {
    close_gadget(WINDOW_MAIN);
    gadget_up(WINDOW_MAIN, GID_INDEX_NEW);
    pass();
    EXPECT_TRUE(loop_ends());
    EXPECT_FALSE(main_window_held());
    EXPECT_TRUE(window_open(WINDOW_MAIN));
    EXPECT_EQ(rows(GID_INDEX_LIST).size(), 1u) << "input behind the close is handled";
    EXPECT_EQ(directory_listing(envarc_.path()), "");
}

TEST_F(Loop, InputBehindACloseRequestIsHandledBeforeTheWindowCloses) {
    open_vhost_window(a1);
    close_gadget(WINDOW_VHOST);
    gadget_up(WINDOW_VHOST, GID_VH_PATH_NEW);
    pass();
    // a1 starts with two paths, so the third comes from the New queued behind the close.
    EXPECT_EQ(entries_of<PathNode>(a1->paths()).size(), 3u);
    EXPECT_FALSE(window_open(WINDOW_VHOST));
    EXPECT_EQ(entry_of(WINDOW_VHOST), nullptr);
    EXPECT_FALSE(loop_waits_for(WINDOW_VHOST));
    EXPECT_TRUE(rows(GID_VH_PATH_LIST).empty()) << "the path list is detached";
}

TEST_F(Loop, OpeningAnOpenWindowRetargetsIt) {
    pick_row(GID_SERVER_LIST, 0);
    command(WINDOW_MAIN, GID_SERVER_PROPS);
    ASSERT_TRUE(window_open(WINDOW_SERVER));
    open_vhost_window(a1);
    open_path_window(p1);
    EXPECT_EQ(title(WINDOW_SERVER), "Properties for 'A'");
    // Text typed without OK is dropped when the window turns to 'B', so the name of a stays "A".
    // The windows for a1 and p1 keep their entries, although both belong to 'A'.
    type_text(GID_SRV_NAME, "typed, not applied");
    pick_row(GID_SERVER_LIST, 1);
    command(WINDOW_MAIN, GID_SERVER_PROPS);
    EXPECT_EQ(title(WINDOW_SERVER), "Properties for 'B'");
    EXPECT_EQ(text(GID_SRV_NAME), "B");
    EXPECT_EQ(text(GID_SRV_PORT), "81");
    EXPECT_EQ(rows(GID_SRV_VHOST_LIST), std::vector<std::string>{"b1|0"});
    EXPECT_EQ(rows(GID_SRV_USER_LIST), std::vector<std::string>{"ub||0"});
    EXPECT_STREQ(a->name.c_str(), "A");
    EXPECT_TRUE(window_open(WINDOW_VHOST));
    EXPECT_EQ(title(WINDOW_VHOST), "Properties for 'a1' on 'A'");
    EXPECT_EQ(text(GID_VH_PATTERN), "a1");
    EXPECT_TRUE(window_open(WINDOW_PATH));
    EXPECT_EQ(title(WINDOW_PATH), "Properties for '/p1/' on 'a1'");
}

TEST_F(Loop, PropertiesWithoutASelectionDoesNothing) {
    command(WINDOW_MAIN, GID_SERVER_PROPS);
    EXPECT_FALSE(window_open(WINDOW_SERVER));
    // The second press comes with the window open and still no row picked, and must leave what it
    // shows alone.
    open_server_window(a);
    command(WINDOW_MAIN, GID_SERVER_PROPS);
    EXPECT_EQ(title(WINDOW_SERVER), "Properties for 'A'");
    EXPECT_EQ(text(GID_SRV_NAME), "A");
}

TEST_F(Loop, ClosingTheServerWindowKeepsItsUserListAttached) {
    open_server_window(a);
    command(WINDOW_SERVER, GID_SRV_CANCEL);
    EXPECT_FALSE(window_open(WINDOW_SERVER));
    // Closing detaches the virtual host list but not the user list, which goes on showing the user
    // of 'A'.
    EXPECT_TRUE(rows(GID_SRV_VHOST_LIST).empty());
    EXPECT_EQ(rows(GID_SRV_USER_LIST), std::vector<std::string>{"ua||0"});
}

TEST_F(Loop, UserTitlesNameTheirServer) {
    open_user_window(exec::first<UserNode>(model().global_users));
    EXPECT_EQ(title(WINDOW_USER), "Properties for 'global'");
    open_user_window(exec::first<UserNode>(a->users()));
    EXPECT_EQ(title(WINDOW_USER), "Properties for 'ua' on 'A'");
}

TEST_F(Loop, AWindowThatCannotBeOpenedKeepsItsEntry) {
    intuition::fail_window_open(1);
    open_server_window(a);
    EXPECT_FALSE(window_open(WINDOW_SERVER));
    EXPECT_EQ(entry_of(WINDOW_SERVER), a);
    EXPECT_FALSE(loop_waits_for(WINDOW_SERVER));
    // The closed window still refers to a, so deleting that server must clear the entry, or it
    // would point at a node that is gone.
    pick_row(GID_SERVER_LIST, 0);
    command(WINDOW_MAIN, GID_SERVER_DELETE);
    EXPECT_EQ(entry_of(WINDOW_SERVER), nullptr);
}

// A window drained earlier in a pass acts before one drained later: each
// later window re-targets the earlier one after that one's OK has applied
// its edits. In the other order the OK would apply the new entry's own values.
TEST_F(Loop, DrainOrderUserPathVirtualHostServerMain) {
    UserNode* global = exec::first<UserNode>(model().global_users);
    open_user_window(global);
    open_server_window(a);
    open_vhost_window(a1);
    open_path_window(p1);
    pick_row(GID_USER_LIST, 0);
    pick_row(GID_VH_PATH_LIST, 1);
    pick_row(GID_SRV_VHOST_LIST, 1);
    pick_row(GID_SERVER_LIST, 1);
    // The picks get a pass of their own, so that the Properties presses below find their rows
    // selected.
    pass();

    type_text(GID_USR_NAME, "edited global");
    type_text(GID_PATH_VIRTUAL, "/edited/");
    type_text(GID_VH_PATTERN, "edited host");
    type_text(GID_SRV_NAME, "edited server");
    // For the path window, its OK first writes "/edited/" to p1, then the Properties press in the
    // virtual host window turns it to '/q/'. The user window is turned to the same user again, so
    // in the other order the typed name would be overwritten by "global" before its OK.
    gadget_up(WINDOW_USER, GID_USR_OK);
    gadget_up(WINDOW_PATH, GID_PATH_OK);
    gadget_up(WINDOW_VHOST, GID_VH_PATH_PROPS);
    gadget_up(WINDOW_VHOST, GID_VH_OK);
    gadget_up(WINDOW_SERVER, GID_SRV_VHOST_PROPS);
    gadget_up(WINDOW_SERVER, GID_SRV_OK);
    gadget_up(WINDOW_MAIN, GID_SERVER_PROPS);
    gadget_up(WINDOW_MAIN, GID_USER_PROPS);
    pass();

    EXPECT_STREQ(global->name.c_str(), "edited global");
    EXPECT_EQ(text(GID_USR_NAME), "edited global") << "the user window shows the global user again";
    EXPECT_STREQ(p1->virtual_path.c_str(), "/edited/");
    EXPECT_EQ(text(GID_PATH_VIRTUAL), "/q/");
    EXPECT_STREQ(a1->pattern.c_str(), "edited host");
    EXPECT_EQ(text(GID_VH_PATTERN), "a2");
    EXPECT_STREQ(a->name.c_str(), "edited server");
    EXPECT_EQ(text(GID_SRV_NAME), "B");
    // The Properties press for each window is handled after its OK, so all four end up open.
    for (WindowIndex w : {WINDOW_SERVER, WINDOW_VHOST, WINDOW_PATH, WINDOW_USER}) {
        EXPECT_TRUE(window_open(w)) << w;
    }
}

}  // namespace
