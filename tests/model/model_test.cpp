#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "model_fixture.h"

namespace {

using Model = ModelTest;

struct PortCase {
    std::vector<std::uint16_t> existing;
    std::uint16_t asked;
    std::uint16_t expected;
};

class AutomaticPort : public ModelTest, public ::testing::WithParamInterface<PortCase> {};

TEST_P(AutomaticPort, FollowsTheHighestPortInTheList) {
    for (std::uint16_t port : GetParam().existing) {
        exec::AddTail(model().servers, server_new("s", port));
    }
    ServerNode* server = server_new("new", GetParam().asked);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->port, GetParam().expected);
    EXPECT_EQ(server->port_text.c_str(), std::to_string(GetParam().expected));
    EXPECT_EQ(entries_of<ServerNode>(model().servers).size(), GetParam().existing.size());
    server_free(server);
}

INSTANTIATE_TEST_SUITE_P(Cases, AutomaticPort,
                         ::testing::Values(PortCase{{}, 0, 80}, PortCase{{21, 79}, 0, 80},
                                           PortCase{{8080, 80}, 0, 8081}, PortCase{{65535}, 0, 1},
                                           PortCase{{1, 65535}, 0, 1},
                                           PortCase{{8080}, 8080, 8080}));

TEST_F(Model, VirtualHostsGoByPriorityAndBehindTheirEquals) {
    ServerNode* server = server_new("s", 80);
    exec::AddTail(model().servers, server);
    const std::int8_t priorities[] = {0, 5, 0, -128, 5};
    std::vector<VHostNode*> made;
    for (std::int8_t priority : priorities) {
        made.push_back(vhost_new("h", priority));
        server_add_vhost(server, made.back());
    }
    std::vector<VHostNode*> expected = {made[1], made[4], made[0], made[2], made[3]};
    EXPECT_EQ(entries_of<VHostNode>(server->vhosts), expected);
    EXPECT_EQ(made[3]->priority_text.c_str(), std::string("-128"));
    EXPECT_EQ(made[3]->server, server);
}

TEST_F(Model, PathsGoLongestFirstAndBehindTheirEquals) {
    VHostNode* host = vhost_new("www.example.com", 0);
    const char* virtual_paths[] = {"/", "/newpath/", "/newpath/", "/abc/"};
    std::vector<PathNode*> made;
    for (const char* virtual_path : virtual_paths) {
        made.push_back(path_new(virtual_path, "a", 0, 0, 0, 0));
        path_insert_sorted(host, made.back());
        EXPECT_EQ(made.back()->vhost, host);
    }
    std::vector<PathNode*> expected = {made[1], made[2], made[3], made[0]};
    EXPECT_EQ(entries_of<PathNode>(host->paths), expected);
    vhost_free(host);
}

TEST_F(Model, LevelTexts) {
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0, "0"}, {5, "5"}, {254, "254"}, {255, "X"}, {65535, "X"}};
    for (auto [level, text] : cases) {
        Text<8> column;
        level_text(&column, level);
        EXPECT_STREQ(column.c_str(), text) << level;
    }
}

TEST_F(Model, UserLevelTextIsAlwaysDecimal) {
    UserNode* user = user_new(nullptr, nullptr, "u", "secret", 255);
    EXPECT_STREQ(user->level_text.c_str(), "255");
    user_set_level(user, 65535);
    EXPECT_STREQ(user->level_text.c_str(), "65535");
    EXPECT_STREQ(user->password.c_str(), "secret");
    EXPECT_STREQ(user->column_text[1], "******");
    EXPECT_EQ(user->flags, 1);
}

TEST_F(Model, PathColumnsShowTheirFields) {
    PathNode* path = path_new("/v/", "act", 0, 1, 254, 255);
    const char* expected[] = {"/v/", "act", "0", "1", "254", "X"};
    ASSERT_EQ(path->column_count, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_STREQ(path->column_text[i], expected[i]) << i;
    }
    path_free(path);
}

TEST_F(Model, SanitizeServerName) {
    const std::pair<std::string, std::string> cases[] = {
        {"my:server (1)", "myserver 1"}, {"a/b c", "ab c"}, {"#()/:?~", ""},
        {"plain name", "plain name"},    {"", ""},
    };
    for (auto [name, expected] : cases) {
        std::string text = name;
        EXPECT_EQ(sanitize_server_name(text.data()), text.data());
        EXPECT_STREQ(text.c_str(), expected.c_str()) << name;
    }
}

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
    EXPECT_STREQ(user->column_text[1], std::string(63, '*').c_str());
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
    user_new(shown, other, "not shown", "", 1);
    user_new(shown, shown, "shown", "", 1);
    std::vector<std::string> expected = {"detach 5",  "attach 5",  "detach 17", "attach 17",
                                         "detach 13", "attach 13", "detach 40", "attach 40"};
    EXPECT_EQ(views.events, expected);
    EXPECT_EQ(views.attached[GID_USER_LIST], model().global_users);
    EXPECT_EQ(views.attached[GID_SRV_USER_LIST], shown->users);
    EXPECT_EQ(entries_of<UserNode>(other->users).size(), 1u);
    EXPECT_EQ(entries_of<UserNode>(model().global_users).back()->server, nullptr);
    mime_free();
    EXPECT_EQ(views.events.back(), "detach 17");
}

// A text set anew may move to a block of another size or back in place:
// each setter points its column where the text now is. A set that runs out
// of memory leaves the text and its column as they were.
TEST_F(Model, TextSettersPointTheirColumnsWhereTheTextIs) {
    ServerNode* server = server_new("s", 80);
    VHostNode* host = vhost_new("h", 0);
    PathNode* path = path_new("/", "a", 0, 0, 0, 0);
    UserNode* user = user_new(nullptr, nullptr, "u", "", 0);
    MimeNode* mime = mime_add("e", "t");
    IndexNode* index = index_add("i");
    struct Setter {
        const char* name;
        intuition::ListBrowserNode* row;
        int column;
        std::function<int(std::string_view)> set;
        std::function<const char*()> text;
        bool in_place = false;  // a short field, which never takes memory
    };
    const Setter setters[] = {
        {"server name", server, 0, [&](auto v) { return server_set_name(server, v); },
         [&] { return server->name.c_str(); }},
        {"pattern", host, 0, [&](auto v) { return vhost_set_pattern(host, v); },
         [&] { return host->pattern.c_str(); }},
        {"virtual path", path, 0, [&](auto v) { return path_set_virtual_path(path, v); },
         [&] { return path->virtual_path.c_str(); }},
        {"actual path", path, 1, [&](auto v) { return path_set_actual_path(path, v); },
         [&] { return path->actual_path.c_str(); }},
        {"user name", user, 0, [&](auto v) { return user_set_name(user, v); },
         [&] { return user->name.c_str(); }},
        {"extension", mime, 0, [&](auto v) { return mime_set_extension(mime, v); },
         [&] { return mime->extension.c_str(); }, true},
        {"MIME type", mime, 1, [&](auto v) { return mime_set_type(mime, v); },
         [&] { return mime->type.c_str(); }},
        {"index file", index, 0, [&](auto v) { return index_set_name(index, v); },
         [&] { return index->name.c_str(); }},
    };
    const std::string values[] = {"a text of some length", "short", std::string(60, 'x'),
                                  "a text of some length again"};
    for (const Setter& setter : setters) {
        ASSERT_EQ(setter.set("a text of some length"), 1);
        std::string before = setter.text();
        exec::fail_allocation(1);
        int made = setter.set(std::string(40, 'y'));
        exec::fail_allocation(0);
        if (setter.in_place) {
            EXPECT_EQ(made, 1) << setter.name << " takes no memory";
        } else {
            EXPECT_EQ(made, 0) << setter.name;
            EXPECT_EQ(setter.text(), before) << setter.name;
        }
        EXPECT_EQ(setter.row->column_text[setter.column], setter.text()) << setter.name;
        for (const std::string& value : values) {
            ASSERT_EQ(setter.set(value), 1) << setter.name;
            EXPECT_EQ(setter.row->column_text[setter.column], setter.text()) << setter.name;
            EXPECT_EQ(value.rfind(setter.text(), 0), 0u) << setter.name << ": " << value;
        }
    }
    ASSERT_EQ(user_set_password(user, "a password"), 1);
    exec::fail_allocation(1);
    EXPECT_EQ(user_set_password(user, "a much longer password"), 0);
    exec::fail_allocation(0);
    EXPECT_STREQ(user->password.c_str(), "a password");
    EXPECT_STREQ(user->column_text[1], "**********");
    server_free(server);
    vhost_free(host);
    path_free(path);
}

// Every allocation of every creation fails in turn, the entry's and its
// texts' (each longer than a text keeps in place): the creation returns
// none, no list changes and nothing leaks (checked in TearDown).
TEST_F(Model, CreationThatRunsOutOfMemoryChangesNothing) {
    using Make = bool (*)();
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
        for (long n = 1;; ++n) {
            std::size_t users = entries_of<UserNode>(model().global_users).size();
            std::size_t mimes = entries_of<MimeNode>(model().mime_types).size();
            std::size_t indexes = entries_of<IndexNode>(model().index_files).size();
            std::size_t events = views.events.size();
            exec::fail_allocation(n);
            bool made = make();
            exec::fail_allocation(0);
            if (made) {
                break;
            }
            EXPECT_EQ(entries_of<UserNode>(model().global_users).size(), users) << name << n;
            EXPECT_EQ(entries_of<MimeNode>(model().mime_types).size(), mimes) << name << n;
            EXPECT_EQ(entries_of<IndexNode>(model().index_files).size(), indexes) << name << n;
            EXPECT_EQ(views.events.size(), events) << name << n;
        }
    }
}

TEST_F(Model, MimeInitReportsOutOfMemory) {
    mime_free();
    exec::fail_allocation(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(mime_init(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "mime_init(): Out of memory\n");
    ASSERT_EQ(mime_init(), 1);
}

}  // namespace
