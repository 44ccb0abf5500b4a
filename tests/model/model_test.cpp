/*
 * These tests build servers, virtual hosts, paths, users, MIME types and index files through the
 * model's own functions, then check list order, owners, row texts, list view events and behaviour
 * when memory runs out. The fixture supplies the model and a record of list view detaches and
 * attaches. Ownership decides the cleanup: an entry hanging from one of the model's lists is left
 * to the fixture, while one that is in no list at the end of a test is freed by hand. Tests that
 * make memory fail arm it with exec::fail_allocation just before the call under test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model_fixture.h"

namespace {

using Model = ModelTest;

// A server is made with port `asked` while servers with the `existing` ports are listed. An asked
// port of 0 means that one is to be picked.
struct PortCase {
    std::vector<std::uint16_t> existing;
    std::uint16_t asked;
    std::uint16_t expected;
};

class AutomaticPort : public ModelTest, public ::testing::WithParamInterface<PortCase> {};

// server_new reads the server list to pick a port but does not add the new server to it. That is
// why the list's size must stay the same and why the server is freed here.
TEST_P(AutomaticPort, FollowsTheHighestPortInTheList) {
    for (std::uint16_t port : GetParam().existing) {
        exec::AddTail(model().servers, server_new("s", port));
    }
    ServerNode* server = server_new("new", GetParam().asked);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->port, GetParam().expected);
    EXPECT_EQ(intuition::row_text(server, 1), std::to_string(GetParam().expected));
    EXPECT_EQ(entries_of<ServerNode>(model().servers).size(), GetParam().existing.size());
    server_free(server);
}

// The highest port counts, not the last: 8080 before 80 gives 8081. With no servers the pick is
// 80. After 65535 it is 1, since 65536 does not fit sixteen bits and 0 is the request for a pick.
// A port asked for outright is kept even when another server has it, as 8080 shows.
INSTANTIATE_TEST_SUITE_P(Cases, AutomaticPort,
                         ::testing::Values(PortCase{{}, 0, 80}, PortCase{{21, 79}, 0, 80},
                                           PortCase{{8080, 80}, 0, 8081}, PortCase{{65535}, 0, 1},
                                           PortCase{{1, 65535}, 0, 1},
                                           PortCase{{8080}, 8080, 8080}));

TEST_F(Model, VirtualHostsGoByPriorityAndBehindTheirEquals) {
    ServerNode* server = server_new("s", 80);
    exec::AddTail(model().servers, server);
    // The values cover the signed range down to its lowest, -128, and repeat 0 and 5 so that the
    // order among equals shows.
    const std::int8_t priorities[] = {0, 5, 0, -128, 5};
    std::vector<VHostNode*> made;
    for (std::int8_t priority : priorities) {
        made.push_back(vhost_new("h", priority));
        server_add_vhost(server, made.back());
    }
    // Higher priorities come first and equals stay in the order they were added: both 5s (made 1
    // and 4), both 0s (0 and 2), then -128 (3).
    std::vector<VHostNode*> expected = {made[1], made[4], made[0], made[2], made[3]};
    EXPECT_EQ(entries_of<VHostNode>(server->vhosts()), expected);
    EXPECT_STREQ(VHostNode::column_text(*made[3], 1), "-128");
    EXPECT_STREQ(VHostNode::column_text(*made[1], 1), "5");
    EXPECT_EQ(made[3]->server(), server);
}

// path_insert_sorted finds the place by the virtual path's length, not by its spelling, and puts a
// path behind those just as long.
TEST_F(Model, PathsGoLongestFirstAndBehindTheirEquals) {
    VHostNode* host = vhost_new("www.example.com", 0);
    const char* virtual_paths[] = {"/", "/newpath/", "/newpath/", "/abc/"};
    std::vector<PathNode*> made;
    for (const char* virtual_path : virtual_paths) {
        made.push_back(path_new(virtual_path, "a", 0, 0, 0, 0));
        path_insert_sorted(host, made.back());
        EXPECT_EQ(made.back()->vhost(), host);
    }
    // The lengths are 1, 9, 9 and 5, so the two nines lead in the order they were made, then
    // "/abc/", then "/".
    std::vector<PathNode*> expected = {made[1], made[2], made[3], made[0]};
    EXPECT_EQ(entries_of<PathNode>(host->paths()), expected);
    // The host was never added to a server, so it is freed here; its paths go with it and need no
    // path_free.
    vhost_free(host);
}

// A reader's paths appended in turn, each told whether it keeps the list's
// order: a path as long as the tail or shorter does, a longer one does not,
// and a path longer than a field holds counts as cut.
TEST_F(Model, AnAppendedPathTellsWhetherItKeepsTheOrder) {
    VHostNode* host = vhost_new("www.example.com", 0);
    // Longer than the 1023 characters a virtual path keeps.
    const std::string cut(2000, 'x');
    struct Appended {
        std::string virtual_path;
        bool in_order;
    };
    // Each path is compared with the tail alone. "/newpath/" (9) behind "/" (1) breaks the order,
    // yet "/a/" (3) after it is in order again, although the shorter "/" stands further ahead. The
    // cut path counts as 1023, longer than 3, so it is out of order; the 1023 characters after it
    // equal that and are in order.
    const Appended appended[] = {{"/abc/", true},
                                 {"/abc/", true},
                                 {"/", true},
                                 {"/newpath/", false},
                                 {"/a/", true},
                                 {cut, false},
                                 {std::string(1023, 'y'), true},
                                 {"/a/", true}};
    std::vector<PathNode*> made;
    for (const Appended& path : appended) {
        made.push_back(path_new(path.virtual_path, "a", 0, 0, 0, 0));
        // vhost_append_path takes the length from its caller, so the caller must pass what the
        // field really keeps: 2000 becomes 1023. The capacity includes the closing zero, hence the
        // 1.
        std::size_t length =
            std::min(path.virtual_path.size(), capacity_of(&PathNode::virtual_path) - 1);
        EXPECT_EQ(vhost_append_path(host, made.back(), length), path.in_order)
            << path.virtual_path.size();
        EXPECT_EQ(made.back()->vhost(), host);
    }
    // A false answer does not stop the append or move the path: those out of order are at the tail
    // too, and the sorting is left to the caller.
    EXPECT_EQ(entries_of<PathNode>(host->paths()), made) << "each at the tail";
    vhost_free(host);
}

// Where an entry stands in a list of `length`, whose owner it finds.
struct OwnerCase {
    int length;
    // Counted from 0, so it must be below `length`.
    int at;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// OwnerCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const OwnerCase& c, std::ostream* out) { *out << c.at << " of " << c.length; }

class OwnerFound : public ModelTest, public ::testing::WithParamInterface<OwnerCase> {};

// Server "b" has `length` virtual hosts and users, its first host `length`
// paths, and the global user list `length` users; server "a" before it one
// of each, so that a list taken for the wrong one of a server's two lists,
// or for another server's, shows.
TEST_P(OwnerFound, FromTheListTheEntryIsIn) {
    auto [length, at] = GetParam();
    ServerNode* a = server_new("a", 80);
    ServerNode* b = server_new("b", 81);
    exec::AddTail(model().servers, a);
    exec::AddTail(model().servers, b);
    VHostNode* a_host = vhost_new("a.example.com", 0);
    server_append_vhost(a, a_host);
    PathNode* a_path = path_new("/", "a", 0, 0, 0, 0);
    vhost_append_path(a_host, a_path, 1);
    // The second argument is the server whose list the user joins, and null means the global list.
    // user_new does the adding itself, unlike vhost_new and path_new, whose results are appended
    // separately.
    UserNode* a_user = user_new(nullptr, a, "a", "", 0);
    std::vector<VHostNode*> hosts;
    std::vector<PathNode*> paths;
    std::vector<UserNode*> users;
    std::vector<UserNode*> global_users;
    for (int i = 0; i < length; ++i) {
        hosts.push_back(vhost_new("b.example.com", 0));
        server_append_vhost(b, hosts.back());
        users.push_back(user_new(nullptr, b, "u", "", 0));
        global_users.push_back(user_new(nullptr, nullptr, "g", "", 0));
    }
    for (int i = 0; i < length; ++i) {
        paths.push_back(path_new("/p/", "a", 0, 0, 0, 0));
        // The 3 is the length of "/p/". The paths all go to hosts[0], so a case needs a length of
        // at least 1.
        vhost_append_path(hosts[0], paths.back(), 3);
    }
    std::size_t place = static_cast<std::size_t>(at);
    EXPECT_EQ(hosts[place]->server(), b);
    EXPECT_EQ(paths[place]->vhost(), hosts[0]);
    EXPECT_EQ(users[place]->server(), b);
    // A global user is in a list, but one that belongs to no server, so its owner is null.
    EXPECT_EQ(global_users[place]->server(), nullptr);
    EXPECT_EQ(a_host->server(), a);
    EXPECT_EQ(a_path->vhost(), a_host);
    EXPECT_EQ(a_user->server(), a);
}

// In a list of one the entry is first and last at once. The lists of 100000 show that the owner is
// still found when the entry has very many neighbours on one side or on both.
INSTANTIATE_TEST_SUITE_P(FirstMiddleLast, OwnerFound,
                         ::testing::Values(OwnerCase{1, 0}, OwnerCase{3, 0}, OwnerCase{3, 1},
                                           OwnerCase{3, 2}, OwnerCase{100000, 0},
                                           OwnerCase{100000, 50000}, OwnerCase{100000, 99999}));

// An entry not yet put in a list, or taken out of it, has no owner.
TEST_F(Model, NoOwnerInNoList) {
    ServerNode* server = server_new("s", 80);
    exec::AddTail(model().servers, server);
    VHostNode* host = vhost_new("h", 0);
    PathNode* path = path_new("/", "a", 0, 0, 0, 0);
    EXPECT_EQ(host->server(), nullptr);
    EXPECT_EQ(path->vhost(), nullptr);
    server_add_vhost(server, host);
    path_insert_sorted(host, path);
    UserNode* user = user_new(nullptr, server, "u", "", 0);
    // Checks that the owner was found while the path was listed, so that the null further down can
    // be put down to the removal.
    ASSERT_EQ(path->vhost(), host);
    exec::Remove(host);
    exec::Remove(path);
    exec::Remove(user);
    EXPECT_EQ(host->server(), nullptr);
    EXPECT_EQ(path->vhost(), nullptr);
    EXPECT_EQ(user->server(), nullptr);
    // Once removed, the three are in none of the model's lists and have to be freed one by one.
    // The path was taken out of the host before, so vhost_free no longer covers it.
    path_free(path);
    vhost_free(host);
    user_free(user);
}

// A path's level is shown in decimal up to 254 and as "X" from 255 on, so 255 and 65535 look alike
// in a row.
TEST_F(Model, LevelTexts) {
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0, "0"}, {5, "5"}, {254, "254"}, {255, "X"}, {65535, "X"}};
    for (auto [level, text] : cases) {
        EXPECT_STREQ(level_text(level), text) << level;
    }
    PathNode* path = path_new("/", "a", 0, 7, 254, 255);
    const char* shown[] = {"0", "7", "254", "X"};
    // The four levels given to path_new fill columns 2 to 5 in the order of its arguments; columns
    // 0 and 1 hold the two paths.
    for (int column = 2; column < 6; ++column) {
        EXPECT_STREQ(intuition::row_text(path, column), shown[column - 2]) << column;
    }
    // The row must follow a level changed after creation; LEVEL_READ is the level in column 2.
    path_set_level(path, LEVEL_READ, 9);
    EXPECT_STREQ(intuition::row_text(path, 2), "9");
    path_free(path);
}

// Unlike a path's levels, a user's has no "X": 255 and 65535 appear as numbers. The password is
// stored as given, and its row shows one star for each character, six for "secret".
TEST_F(Model, UserLevelTextIsAlwaysDecimal) {
    UserNode* user = user_new(nullptr, nullptr, "u", "secret", 255);
    EXPECT_STREQ(intuition::row_text(user, 2), "255");
    user_set_level(user, 65535);
    EXPECT_STREQ(intuition::row_text(user, 2), "65535");
    EXPECT_STREQ(user->password.c_str(), "secret");
    EXPECT_STREQ(intuition::row_text(user, 1), "******");
    EXPECT_EQ(user->flags, 1);
}

TEST_F(Model, PathColumnsShowTheirFields) {
    PathNode* path = path_new("/v/", "act", 0, 1, 254, 255);
    const char* expected[] = {"/v/", "act", "0", "1", "254", "X"};
    // Stops the test if the column count changes, as the loop below relies on six columns.
    ASSERT_EQ(path->column_count, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(intuition::row_text(path, i), expected[i]) << i;
    }
    path_free(path);
}

// sanitize_server_name works in place and returns the pointer it was given. It drops characters
// such as ':', '/', '#' and the parentheses but keeps spaces, so "my:server (1)" becomes "myserver
// 1". A name of nothing but dropped characters ends up empty.
TEST_F(Model, SanitizeServerName) {
    const std::pair<std::string, std::string> cases[] = {
        {"my:server (1)", "myserver 1"}, {"a/b c", "ab c"}, {"#()/:?~", ""},
        {"plain name", "plain name"},    {"", ""},
    };
    for (auto [name, expected] : cases) {
        // A copy that may be written to. The result can be shorter while the string's own size
        // stays as it was, so the comparison below goes by c_str(), up to the first zero.
        std::string text = name;
        EXPECT_EQ(sanitize_server_name(text.data()), text.data());
        EXPECT_STREQ(text.c_str(), expected.c_str()) << name;
    }
}

// A text too long for its field is cut without an error, to one character less than the capacity:
// 15 for an extension, 127 for a server name, 1023 and 2047 for the two paths, 63 for a user's
// name and password.
TEST_F(Model, TextsAreCutToTheirCapacity) {
    MimeNode* mime = mime_add("abcdefghijklmnopqrst", "image/png");
    EXPECT_STREQ(mime->extension.c_str(), "abcdefghijklmno");
    EXPECT_STREQ(mime->type.c_str(), "image/png");
    std::string long_text(5000, 'x');
    ServerNode* server = server_new(long_text.c_str(), 1);
    EXPECT_EQ(server->name.length(), 127u);
    PathNode* path = path_new(long_text.c_str(), long_text.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(path->virtual_path.length(), 1023u);
    EXPECT_EQ(path->actual_path.length(), 2047u);
    UserNode* user = user_new(nullptr, nullptr, long_text.c_str(), long_text.c_str(), 0);
    EXPECT_EQ(user->name.length(), 63u);
    // The stars count the password as kept, 63, not the 5000 characters passed in.
    EXPECT_STREQ(intuition::row_text(user, 1), std::string(63, '*').c_str());
    server_free(server);
    path_free(path);
}

TEST_F(Model, ListViewRefreshes) {
    index_add("index.html");
    mime_add("html", "text/html");
    user_new(nullptr, nullptr, "global", "", 1);
    ServerNode* shown = server_new("shown", 0);
    ServerNode* other = server_new("other", 0);
    exec::AddTail(model().servers, shown);
    exec::AddTail(model().servers, other);
    // This user joins `other` while `shown` is the server on display, so it must cause no event;
    // the next one joins the displayed server and does.
    user_new(shown, other, "not shown", "", 1);
    user_new(shown, shown, "shown", "", 1);
    // One detach and attach pair for each change to a list on view, in the order of the calls
    // above: index files, MIME types, global users, then the shown server's users. Making and
    // adding servers leaves no event here.
    std::vector<std::string> expected = {"detach 5",  "attach 5",  "detach 17", "attach 17",
                                         "detach 13", "attach 13", "detach 40", "attach 40"};
    EXPECT_EQ(views.events, expected);
    EXPECT_EQ(views.attached[GID_USER_LIST], model().global_users);
    EXPECT_EQ(views.attached[GID_SRV_USER_LIST], shown->users());
    EXPECT_EQ(entries_of<UserNode>(other->users()).size(), 1u);
    EXPECT_EQ(entries_of<UserNode>(model().global_users).back()->server(), nullptr);
    mime_free();
    // mime_free detaches the view and does not attach it again, so the detach is the last event.
    EXPECT_EQ(views.events.back(), "detach 17");
}

// A text set anew may move to a block of another size: each row reads its
// texts where its entry keeps them when it is drawn, column by column.
TEST_F(Model, RowsShowTheirEntriesTextsWhereverTheyAre) {
    ServerNode* server = server_new("s", 8080);
    VHostNode* host = vhost_new("h", -5);
    PathNode* path = path_new("/", "a", 0, 0, 0, 0);
    UserNode* user = user_new(nullptr, nullptr, "u", "pw", 7);
    MimeNode* mime = mime_add("e", "t");
    IndexNode* index = index_add("i");
    struct Column {
        const char* name;
        // The entry itself, since each entry type is a list browser node. The row is thus read
        // from the same object that `set` changes.
        intuition::ListBrowserNode* row;
        int column;
        std::size_t capacity;
        std::function<bool(std::string_view)> set;
    };
    const Column columns[] = {
        {"server name", server, 0, capacity_of(&ServerNode::name),
         [&](auto v) { return server->name.set(v); }},
        {"pattern", host, 0, capacity_of(&VHostNode::pattern),
         [&](auto v) { return host->pattern.set(v); }},
        {"virtual path", path, 0, capacity_of(&PathNode::virtual_path),
         [&](auto v) { return path->virtual_path.set(v); }},
        {"actual path", path, 1, capacity_of(&PathNode::actual_path),
         [&](auto v) { return path->actual_path.set(v); }},
        {"user name", user, 0, capacity_of(&UserNode::name),
         [&](auto v) { return user->name.set(v); }},
        {"extension", mime, 0, capacity_of(&MimeNode::extension),
         [&](auto v) { return mime->extension.set(v); }},
        {"MIME type", mime, 1, capacity_of(&MimeNode::type),
         [&](auto v) { return mime->type.set(v); }},
        {"index file", index, 0, capacity_of(&IndexNode::name),
         [&](auto v) { return index->name.set(v); }},
    };
    // The order makes texts grow, shrink, grow again and end empty, so a row that held on to an
    // old place would show a stale text. The first has 21 characters, so the extension, with a
    // capacity of 16, shows 15 of them.
    const std::string values[] = {"a text of some length", "short", std::string(60, 'x'),
                                  "a text of some length again", ""};
    for (const Column& column : columns) {
        for (const std::string& value : values) {
            ASSERT_TRUE(column.set(value)) << column.name;
            EXPECT_EQ(intuition::row_text(column.row, column.column),
                      value.substr(0, column.capacity - 1))
                << column.name;
        }
    }
    // All the texts set above are empty by now, yet the columns made from the port, priority,
    // password and level must be unchanged.
    EXPECT_STREQ(intuition::row_text(server, 1), "8080");
    EXPECT_STREQ(intuition::row_text(host, 1), "-5");
    EXPECT_STREQ(intuition::row_text(user, 1), "**");
    ASSERT_EQ(user_set_password(user, "a longer password"), 1);
    EXPECT_STREQ(intuition::row_text(user, 1), "*****************");
    EXPECT_STREQ(intuition::row_text(user, 2), "7");
    server_free(server);
    vhost_free(host);
    path_free(path);
}

// A password set that runs out of memory keeps the password as it was.
TEST_F(Model, APasswordSetThatRunsOutOfMemory) {
    UserNode* user = user_new(nullptr, nullptr, "u", "a password", 0);
    // Makes the next allocation fail; 0 below switches that off. The new password has 22
    // characters, more than the field holds in place, so setting it needs a block and has to fail.
    exec::fail_allocation(1);
    EXPECT_EQ(user_set_password(user, "a much longer password"), 0);
    exec::fail_allocation(0);
    EXPECT_STREQ(user->password.c_str(), "a password");
    EXPECT_STREQ(intuition::row_text(user, 1), "**********");
}

// Every allocation of every creation fails in turn, the entry's and its
// texts' (each longer than a text keeps in place): the creation returns
// none, no list changes and nothing leaks (checked in TearDown).
TEST_F(Model, CreationThatRunsOutOfMemoryChangesNothing) {
    using Make = bool (*)();
    // Each function tells whether its creation succeeded. Servers, hosts and paths are freed at
    // once because they join no list by themselves; users, MIME types and index files do join one
    // and stay there.
    const std::pair<const char*, Make> creations[] = {
        {"server_new",
         [] {
             ServerNode* s = server_new("a server", 0);
             if (s != nullptr)
                 server_free(s);
             return s != nullptr;
         }},
        {"vhost_new",
         [] {
             VHostNode* h = vhost_new("www.example.com", 0);
             if (h != nullptr)
                 vhost_free(h);
             return h != nullptr;
         }},
        {"path_new",
         [] {
             PathNode* p = path_new("/virtual/", "htdocs/site", 0, 0, 0, 0);
             if (p != nullptr)
                 path_free(p);
             return p != nullptr;
         }},
        {"user_new",
         [] { return user_new(nullptr, nullptr, "webmaster", "a password", 1) != nullptr; }},
        {"mime_add", [] { return mime_add("extension", "text/html") != nullptr; }},
        {"index_add", [] { return index_add("index.html") != nullptr; }},
    };
    for (auto [name, make] : creations) {
        // Makes the nth allocation fail, with n growing until the creation succeeds because it
        // needs fewer than n. One that allocates twice fails at 1 and 2 and ends the loop at 3. A
        // creation that kept failing would never leave the loop.
        for (long n = 1;; ++n) {
            std::size_t users = entries_of<UserNode>(model().global_users).size();
            std::size_t mimes = entries_of<MimeNode>(model().mime_types).size();
            std::size_t indexes = entries_of<IndexNode>(model().index_files).size();
            std::size_t events = views.events.size();
            exec::fail_allocation(n);
            bool made = make();
            // Needed after a success as well: the count is then not used up and would hit some
            // later allocation.
            exec::fail_allocation(0);
            if (made) {
                break;
            }
            EXPECT_EQ(entries_of<UserNode>(model().global_users).size(), users) << name << n;
            EXPECT_EQ(entries_of<MimeNode>(model().mime_types).size(), mimes) << name << n;
            EXPECT_EQ(entries_of<IndexNode>(model().index_files).size(), indexes) << name << n;
            // No new event means that a failed creation has not even detached its view, so the
            // entry must be complete before the list is touched.
            EXPECT_EQ(views.events.size(), events) << name << n;
        }
    }
}

TEST_F(Model, MimeInitReportsOutOfMemory) {
    mime_free();
    exec::fail_allocation(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(mime_init(), 0);
    // Fetching the text also ends the capture, so it has to come before anything else is to be
    // printed.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "mime_init(): Out of memory\n");
    // Succeeds without a fail_allocation(0) before it, as the one failure asked for was spent on
    // the first call. It also sets the MIME types up again after mime_free.
    ASSERT_EQ(mime_init(), 1);
}

}  // namespace
