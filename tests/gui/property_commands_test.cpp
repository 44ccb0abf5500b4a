// The commands of the four property windows.
#include <map>
#include <string>

#include "editor_fixture.h"

namespace {

// The order of the lines decides who owns what: 'global' stands before any server and is a global
// user, while 'ua' follows server 'A' and belongs to it. Both paths follow host 'zero' and are its
// paths. The hosts run by falling priority, 5, 0, -1, and the paths by falling length, 12 and then
// 8 characters, so that the tests can tell where a new entry is put in.
const char* const hosting_file =
    "user 'global'\n"
    "server 'A' 80\n"
    "vhost 'five' 5\n"
    "vhost 'zero' 0\n"
    "path '/elevenchar/' 'a' 0 0 0 0\n"
    "path '/eight//' 'b' 0 0 0 0\n"
    "vhost 'minus' -1\n"
    "user 'ua'\n"
    "server 'B' 81\n"
    "user 'ub'\n";

// Holds pointers straight into the editor's model, so a test can compare what a window shows with
// what its entry stores. A pointer is good only while its node is in the list: a test that deletes
// a host must not go on using its pointer.
class PropertyCommands : public EditorOn {
protected:
    PropertyCommands() : EditorOn(hosting_file) {}

    void SetUp() override {
        // The base class comes first, since the lists walked below have to be filled from
        // hosting_file by then.
        EditorOn::SetUp();
        a = exec::first<ServerNode>(model().servers);
        b = exec::next(a);
        // 'zero' is the second host of server A and the only one with paths.
        zero = exec::next(exec::first<VHostNode>(a->vhosts()));
    }

    // Enters a number into the field only. The entry behind the window keeps its old value until
    // the window's OK is given.
    void set_number(GadgetId id, int value) { intuition::enter_number(gadget(id), value); }
    // Looks up the head of the list at each call, so after a deletion it gives the path that has
    // become the first.
    PathNode* first_path() { return exec::first<PathNode>(zero->paths()); }

    ServerNode *a = nullptr, *b = nullptr;
    VHostNode* zero = nullptr;
};

// A new host has priority 0. It goes behind the hosts of the same priority and ahead of the lower
// ones, here between 'zero' with 0 and 'minus' with -1.
TEST_F(PropertyCommands, NewHostGoesBehindItsPriorityAndIsSelected) {
    open_server_window(a);
    command(WINDOW_SERVER, GID_SRV_VHOST_NEW);
    EXPECT_EQ(rows(GID_SRV_VHOST_LIST),
              (std::vector<std::string>{"five|5", "zero|0", "#?mydomain.com|0", "minus|-1"}));
    // The node after 'zero' was 'minus' before the command, so this also shows that the model's
    // list, and not just the rows, has the new host in that place.
    VHostNode* made = exec::next(zero);
    EXPECT_EQ(made->server(), a);
    EXPECT_EQ(intuition::selected_node_of(gadget(GID_SRV_VHOST_LIST)), made);
    // These two buttons work on the selected row, and they are enabled here without a pick because
    // the command selects the new host itself.
    EXPECT_TRUE(enabled(GID_SRV_VHOST_PROPS));
    EXPECT_TRUE(enabled(GID_SRV_VHOST_DELETE));
}

// Paths are kept longest first. '/newpath/' has 9 characters, so it belongs between '/elevenchar/'
// with 12 and '/eight//' with 8.
TEST_F(PropertyCommands, NewPathGoesBetweenLongerAndShorter) {
    open_vhost_window(zero);
    command(WINDOW_VHOST, GID_VH_PATH_NEW);
    EXPECT_EQ(rows(GID_VH_PATH_LIST),
              (std::vector<std::string>{"/elevenchar/|a|0|0|0|0", "/newpath/|my:new/path|0|0|0|5",
                                        "/eight//|b|0|0|0|0"}));
    EXPECT_TRUE(enabled(GID_VH_PATH_PROPS));
    EXPECT_TRUE(enabled(GID_VH_PATH_DELETE));
}

// For both paths of an entry, what is typed and what the entry must hold after OK.
struct PathCase {
    const char* virtual_entry;
    const char* virtual_stored;
    const char* actual_entry;
    const char* actual_stored;
};

class PathNormalisation : public PropertyCommands,
                          public ::testing::WithParamInterface<PathCase> {};

// A virtual path gets a slash at either end where it has none, and an actual path loses one slash
// from its end. The fields are normalised on OK, so the typed form never reaches the entry or its
// row.
TEST_P(PathNormalisation, OkStoresTheNormalisedPaths) {
    open_vhost_window(zero);
    open_path_window(first_path());
    type_text(GID_PATH_VIRTUAL, GetParam().virtual_entry);
    type_text(GID_PATH_ACTUAL, GetParam().actual_entry);
    command(WINDOW_PATH, GID_PATH_OK);
    EXPECT_STREQ(first_path()->virtual_path.c_str(), GetParam().virtual_stored);
    EXPECT_STREQ(first_path()->actual_path.c_str(), GetParam().actual_stored);
    EXPECT_FALSE(window_open(WINDOW_PATH));
    // The path is still looked for in row 0, although its new length may be less than that of the
    // path below it.
    EXPECT_EQ(rows(GID_VH_PATH_LIST)[0],
              std::string(GetParam().virtual_stored) + "|" + GetParam().actual_stored + "|0|0|0|0");
}

// The edge cases are the short ones. A lone '/' serves as both the first and the last slash and is
// not doubled, an empty virtual path becomes '/', and '//' is kept as it is. Only one slash is
// taken from an actual path, so 'work:site//' keeps one and '/' becomes empty.
INSTANTIATE_TEST_SUITE_P(Entries, PathNormalisation,
                         ::testing::Values(PathCase{"docs", "/docs/", "work:site/", "work:site"},
                                           PathCase{"/docs", "/docs/", "work:site//", "work:site/"},
                                           PathCase{"docs/", "/docs/", "/", ""},
                                           PathCase{"/", "/", "work:site", "work:site"},
                                           PathCase{"", "/", "", ""},
                                           PathCase{"//", "//", "a", "a"}));

// The field holds 1023 characters and so does the entry. The slash put in front takes one place,
// so the last 'v' is cut off, 1 + 1022 = 1023, and no room is left for a slash at the end.
TEST_F(PropertyCommands, LongVirtualPathIsCutToItsCapacity) {
    open_vhost_window(zero);
    open_path_window(first_path());
    type_text(GID_PATH_VIRTUAL, std::string(1023, 'v'));
    command(WINDOW_PATH, GID_PATH_OK);
    EXPECT_EQ(first_path()->virtual_path.c_str(), "/" + std::string(1022, 'v'));
}

// The colon, the parentheses and the pattern characters are dropped, while letters, digits and
// spaces stay. A name with nothing left, or empty from the start, becomes 'Unnamed'.
TEST_F(PropertyCommands, ServerOkSanitisesTheName) {
    const std::pair<const char*, const char*> names[] = {
        {"my:server (1)", "myserver 1"}, {"#?~", "Unnamed"}, {"", "Unnamed"}, {"web", "web"}};
    // All rounds edit the same server, and each one has to open the window again because the OK of
    // the round before closed it.
    for (auto [entry, stored] : names) {
        open_server_window(a);
        type_text(GID_SRV_NAME, entry);
        set_number(GID_SRV_PORT, 8080);
        command(WINDOW_SERVER, GID_SRV_OK);
        EXPECT_STREQ(a->name.c_str(), stored) << entry;
        EXPECT_EQ(rows(GID_SERVER_LIST)[0], std::string(stored) + "|8080");
        EXPECT_FALSE(window_open(WINDOW_SERVER));
    }
}

// A path's read level of 255 shows as 'X', and 254 is still shown as a number. A password shows as
// one star for each character, so 'abc' gives three.
TEST_F(PropertyCommands, ColumnTextsOfLevelsAndPriorities) {
    open_vhost_window(zero);
    open_path_window(first_path());
    set_number(GID_PATH_READ, 255);
    set_number(GID_PATH_LINKS, 254);
    command(WINDOW_PATH, GID_PATH_OK);
    EXPECT_EQ(rows(GID_VH_PATH_LIST)[0], "/elevenchar/|a|X|0|0|254");

    // The host list belongs to the server window, which has to be open on server A for the row of
    // 'zero' to be seen.
    open_server_window(a);
    open_vhost_window(zero);
    set_number(GID_VH_PRIORITY, -5);
    command(WINDOW_VHOST, GID_VH_OK);
    // A priority of -5 is below the -1 of 'minus', yet 'zero' keeps row 1.
    EXPECT_EQ(rows(GID_SRV_VHOST_LIST)[1], "zero|-5");

    open_user_window(exec::first<UserNode>(model().global_users));
    set_number(GID_USR_LEVEL, 254);
    type_text(GID_USR_PASSWORD, "abc");
    command(WINDOW_USER, GID_USR_OK);
    EXPECT_EQ(rows(GID_USER_LIST)[0], "global|***|254");
}

// Priority and length decide the place of an entry only when it is put in. An OK changes the row
// where it stands, so a row does not jump away under the user.
TEST_F(PropertyCommands, EditsDoNotMoveRows) {
    open_server_window(a);
    open_vhost_window(zero);
    // 50 is above the 5 of 'five', which would put a new host first.
    set_number(GID_VH_PRIORITY, 50);
    command(WINDOW_VHOST, GID_VH_OK);
    EXPECT_EQ(rows(GID_SRV_VHOST_LIST)[1], "zero|50");
    // The OK above closed the host's window, and its path list is needed to show the row.
    open_vhost_window(zero);
    open_path_window(exec::next(first_path()));
    // With 20 characters this path is longer than the 12 of '/elevenchar/' above it, and it still
    // stays second.
    type_text(GID_PATH_VIRTUAL, "/a/much/longer/path/");
    command(WINDOW_PATH, GID_PATH_OK);
    EXPECT_EQ(rows(GID_VH_PATH_LIST)[1], "/a/much/longer/path/|b|0|0|0|0");
}

// New and Delete in a list change the model at once, and Cancel does not take them back. Only the
// texts and numbers of the fields wait for OK and are lost without it.
TEST_F(PropertyCommands, CancelKeepsListCommandsAndDropsFieldEdits) {
    open_server_window(a);
    command(WINDOW_SERVER, GID_SRV_VHOST_NEW);
    // The new host is the selected one at this point. Picking row 0 moves the selection to 'five',
    // so that Delete takes that host.
    pick_row(GID_SRV_VHOST_LIST, 0);
    pass();
    command(WINDOW_SERVER, GID_SRV_VHOST_DELETE);
    type_text(GID_SRV_NAME, "dropped");
    command(WINDOW_SERVER, GID_SRV_CANCEL);
    EXPECT_STREQ(a->name.c_str(), "A");
    std::vector<std::string> patterns;
    for (VHostNode* h : entries_of<VHostNode>(a->vhosts())) {
        patterns.push_back(h->pattern.c_str());
    }
    // 'five' is gone and the new host is still there, although the window was left by Cancel.
    EXPECT_EQ(patterns, (std::vector<std::string>{"zero", "#?mydomain.com", "minus"}));

    open_user_window(exec::first<UserNode>(b->users()));
    type_text(GID_USR_NAME, "dropped too");
    // The close gadget drops the field edits in the same way as Cancel.
    close_gadget(WINDOW_USER);
    pass();
    EXPECT_STREQ(exec::first<UserNode>(b->users())->name.c_str(), "ub");
    EXPECT_FALSE(window_open(WINDOW_USER));
}

// Two cases: a window showing the deleted host itself, and a window showing a path of the deleted
// host while the host window shows another. Both kinds have to close, or they would be left on an
// entry that no longer exists.
TEST_F(PropertyCommands, DeletingAHostClosesTheWindowsOfItAndItsPaths) {
    open_server_window(a);
    open_vhost_window(zero);
    pick_row(GID_SRV_VHOST_LIST, 1);
    pass();
    command(WINDOW_SERVER, GID_SRV_VHOST_DELETE);
    EXPECT_FALSE(window_open(WINDOW_VHOST));
    EXPECT_EQ(rows(GID_SRV_VHOST_LIST), (std::vector<std::string>{"five|5", "minus|-1"}));
    // The deletion leaves no row selected, so the button has nothing to work on.
    EXPECT_FALSE(enabled(GID_SRV_VHOST_DELETE));

    VHostNode* five = exec::first<VHostNode>(a->vhosts());
    open_vhost_window(five);
    command(WINDOW_VHOST, GID_VH_PATH_NEW);
    open_path_window(exec::first<PathNode>(five->paths()));
    // The one host window moves on to 'minus', while the path window stays on the path of 'five'.
    // The deletion must therefore look at whose path is shown, not at which host window is open.
    open_vhost_window(exec::next(five));
    pick_row(GID_SRV_VHOST_LIST, 0);
    pass();
    command(WINDOW_SERVER, GID_SRV_VHOST_DELETE);
    EXPECT_FALSE(window_open(WINDOW_PATH)) << "its path was shown";
    EXPECT_TRUE(window_open(WINDOW_VHOST)) << "another host was shown";
}

TEST_F(PropertyCommands, DeletingAPathClosesItsWindow) {
    open_vhost_window(zero);
    open_path_window(first_path());
    pick_row(GID_VH_PATH_LIST, 0);
    pass();
    command(WINDOW_VHOST, GID_VH_PATH_DELETE);
    EXPECT_FALSE(window_open(WINDOW_PATH));
    EXPECT_EQ(rows(GID_VH_PATH_LIST), std::vector<std::string>{"/eight//|b|0|0|0|0"});
    EXPECT_FALSE(enabled(GID_VH_PATH_PROPS));
}

// A title is made when its window opens. A later rename of the server changes the server's own row
// and name, but windows already open go on saying 'A'.
TEST_F(PropertyCommands, RenamingAServerLeavesOpenTitles) {
    open_server_window(a);
    open_vhost_window(zero);
    open_user_window(exec::first<UserNode>(a->users()));
    type_text(GID_SRV_NAME, "renamed");
    command(WINDOW_SERVER, GID_SRV_OK);
    EXPECT_EQ(title(WINDOW_VHOST), "Properties for 'zero' on 'A'");
    EXPECT_EQ(title(WINDOW_USER), "Properties for 'ua' on 'A'");
}

// The server window shows the users of B while the edited user belongs to A. The edit must reach
// the user of A and leave the rows of B alone.
TEST_F(PropertyCommands, UserOkRefreshesOnlyTheListViewThatShowsIt) {
    open_server_window(b);
    open_user_window(exec::first<UserNode>(a->users()));
    type_text(GID_USR_NAME, "renamed ua");
    command(WINDOW_USER, GID_USR_OK);
    EXPECT_STREQ(exec::first<UserNode>(a->users())->name.c_str(), "renamed ua");
    EXPECT_EQ(rows(GID_SRV_USER_LIST), std::vector<std::string>{"ub||0"});
    EXPECT_EQ(exec::first<UserNode>(a->users())->flags, 1);
    EXPECT_EQ(exec::first<UserNode>(a->users())->server(), a);
}

// Unlike a new host, a new user is put at the end and is not selected, so Properties stays
// disabled and no window opens for it. Its password has eight characters, shown as eight stars.
TEST_F(PropertyCommands, NewServerUserIsTheLastRowAndNotSelected) {
    open_server_window(a);
    command(WINDOW_SERVER, GID_SRV_USER_NEW);
    EXPECT_EQ(rows(GID_SRV_USER_LIST), (std::vector<std::string>{"ua||0", "New User|********|1"}));
    EXPECT_EQ(intuition::selected_node_of(gadget(GID_SRV_USER_LIST)), nullptr);
    EXPECT_FALSE(enabled(GID_SRV_USER_PROPS));
    EXPECT_FALSE(window_open(WINDOW_USER));
}

TEST_F(PropertyCommands, DeletingAServerUserClosesItsWindow) {
    open_server_window(a);
    pick_row(GID_SRV_USER_LIST, 0);
    pass();
    EXPECT_TRUE(enabled(GID_SRV_USER_DELETE));
    // The window is opened by the button here, which shows that the selected row leads to the
    // right user.
    command(WINDOW_SERVER, GID_SRV_USER_PROPS);
    EXPECT_EQ(title(WINDOW_USER), "Properties for 'ua' on 'A'");
    command(WINDOW_SERVER, GID_SRV_USER_DELETE);
    EXPECT_FALSE(window_open(WINDOW_USER));
    EXPECT_TRUE(rows(GID_SRV_USER_LIST).empty());
    EXPECT_TRUE(entries_of<UserNode>(a->users()).empty());
    EXPECT_FALSE(enabled(GID_SRV_USER_DELETE));
}

// There is one host window for all hosts. Opening it on another host fills its fields and path
// list anew without storing what was typed for the first.
TEST_F(PropertyCommands, OpeningASecondHostDropsTheFirstOnesEdits) {
    open_server_window(a);
    open_vhost_window(zero);
    type_text(GID_VH_PATTERN, "lost edit");
    pick_row(GID_SRV_VHOST_LIST, 0);
    pass();
    command(WINDOW_SERVER, GID_SRV_VHOST_PROPS);
    EXPECT_EQ(entry_of(WINDOW_VHOST), exec::first<VHostNode>(a->vhosts()));
    EXPECT_EQ(text(GID_VH_PATTERN), "five");
    // 'five' has no paths, so rows left over from 'zero' would show here.
    EXPECT_TRUE(rows(GID_VH_PATH_LIST).empty());
    EXPECT_STREQ(zero->pattern.c_str(), "zero");
}

TEST_F(PropertyCommands, OkWithoutAnEntryOnlyCloses) {
    open_user_window(exec::first<UserNode>(model().global_users));
    // The window stays open but has no entry any more, so the OK has nowhere to store 'nobody'.
    forget_user_entry();
    type_text(GID_USR_NAME, "nobody");
    command(WINDOW_USER, GID_USR_OK);
    EXPECT_FALSE(window_open(WINDOW_USER));
    EXPECT_STREQ(exec::first<UserNode>(model().global_users)->name.c_str(), "global");
}

// An OK whose texts run out of memory, at any of the allocations that its
// texts take, changes nothing, prints nothing and leaves its window open;
// the same OK then applies every field. Each text typed is longer than a
// text kept in its entry, so that each takes an allocation.
struct FailingOk {
    WindowIndex window;
    // Counted from 1, starting when the failure is armed. A count of 0 switches it off.
    long allocation;
};

class OkOutOfMemory : public PropertyCommands, public ::testing::WithParamInterface<FailingOk> {
protected:
    UserNode* global_user() { return exec::first<UserNode>(model().global_users); }

    // Opens the window of the case on its entry and types into its fields;
    // returns its OK.
    GadgetId open_and_type(WindowIndex window) {
        // The number is changed along with the texts in each window, so that an OK that stored its
        // numbers before its texts were sure to fit would be found out.
        switch (window) {
            case WINDOW_SERVER:
                open_server_window(a);
                type_text(GID_SRV_NAME, "a server renamed at length");
                set_number(GID_SRV_PORT, 8080);
                return GID_SRV_OK;
            case WINDOW_VHOST:
                open_vhost_window(zero);
                type_text(GID_VH_PATTERN, "#?www.renamed-host.example");
                set_number(GID_VH_PRIORITY, 9);
                return GID_VH_OK;
            case WINDOW_PATH:
                open_vhost_window(zero);
                open_path_window(first_path());
                type_text(GID_PATH_VIRTUAL, "/a/new/virtual/path/");
                type_text(GID_PATH_ACTUAL, "work:sites/the-new-actual-path/");
                set_number(GID_PATH_READ, 7);
                return GID_PATH_OK;
            default:
                open_user_window(global_user());
                type_text(GID_USR_NAME, "a user renamed at length");
                type_text(GID_USR_PASSWORD, "a new password of some length");
                set_number(GID_USR_LEVEL, 42);
                return GID_USR_OK;
        }
    }

    // The entry of the case's window: its texts and numbers.
    std::string entry(WindowIndex window) {
        // Reads the model and not the controls, so the result can be compared both while the
        // window is open with edits in it and after it has closed.
        switch (window) {
            case WINDOW_SERVER: return std::string(a->name.c_str()) + "|" + std::to_string(a->port);
            case WINDOW_VHOST:
                return std::string(zero->pattern.c_str()) + "|" + std::to_string(zero->priority());
            case WINDOW_PATH:
                return std::string(first_path()->virtual_path.c_str()) + "|" +
                       first_path()->actual_path.c_str() + "|" +
                       std::to_string(first_path()->level[LEVEL_READ]);
            default:
                return std::string(global_user()->name.c_str()) + "|" +
                       global_user()->password.c_str() + "|" + std::to_string(global_user()->level);
        }
    }
};

// What the entries hold after the OK that succeeds. The actual path was typed with a slash at its
// end and is stored without it.
const std::map<WindowIndex, std::string> applied = {
    {WINDOW_SERVER, "a server renamed at length|8080"},
    {WINDOW_VHOST, "#?www.renamed-host.example|9"},
    {WINDOW_PATH, "/a/new/virtual/path/|work:sites/the-new-actual-path|7"},
    {WINDOW_USER, "a user renamed at length|a new password of some length|42"},
};

TEST_P(OkOutOfMemory, AppliesNothingAndKeepsTheWindowOpen) {
    WindowIndex window = GetParam().window;
    std::string before = entry(window);
    std::vector<std::string> rows_before = rows(GID_SERVER_LIST);
    GadgetId ok = open_and_type(window);
    // Armed after the typing, so that the count starts with the allocations of the OK itself. For
    // a path and allocation 2, the first text has its memory when the second fails, and even so
    // neither may be stored.
    exec::fail_allocation(GetParam().allocation);
    EXPECT_EQ(messages_of([&] { command(window, ok); }), "");
    // Switched off before anything else is done, so that the second OK gets all the memory it asks
    // for.
    exec::fail_allocation(0);
    EXPECT_EQ(entry(window), before);
    EXPECT_EQ(rows(GID_SERVER_LIST), rows_before);
    // The texts typed are still in the window, and the second OK needs it open to apply them.
    ASSERT_TRUE(window_open(window));

    command(window, ok);
    EXPECT_EQ(entry(window), applied.at(window));
    EXPECT_FALSE(window_open(window));
}

// The server's name and the host's pattern take one allocation; a path's
// two texts and a user's two take one each.
std::string case_name(const ::testing::TestParamInfo<FailingOk>& info) {
    // Indexed by the window's number, so the names have to stand in the order of WindowIndex.
    // 'main' only holds its place, as no case uses that window. The last case but one becomes
    // 'user_allocation_1'.
    const char* const windows[] = {"main", "server", "vhost", "path", "user"};
    return std::string(windows[info.param.window]) + "_allocation_" +
           std::to_string(info.param.allocation);
}

INSTANTIATE_TEST_SUITE_P(EachWindowAndText, OkOutOfMemory,
                         ::testing::Values(FailingOk{WINDOW_SERVER, 1}, FailingOk{WINDOW_VHOST, 1},
                                           FailingOk{WINDOW_PATH, 1}, FailingOk{WINDOW_PATH, 2},
                                           FailingOk{WINDOW_USER, 1}, FailingOk{WINDOW_USER, 2}),
                         case_name);

}  // namespace
