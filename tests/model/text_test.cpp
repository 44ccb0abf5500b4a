// Text fields: the cut at capacity - 1 characters, the room a text takes in
// the model's memory, its reuse, and a set that runs out of memory.
#include <gtest/gtest.h>

#include <string>

#include "model/model.h"
#include "model_fixture.h"
#include "platform/exec/alloc.h"

namespace {

using Texts = ModelTest;

struct SetCase {
    std::size_t length;  // of the text set into a Text<128>
    std::size_t kept;    // characters it holds then
    std::size_t bytes;   // of the model's memory it takes
};

class TextSet : public ModelTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(TextSet, KeepsWhatFitsInTheRoomItTakes) {
    std::string text(GetParam().length, 'a');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>('a' + i % 26);
    }
    std::size_t before = exec::live_block_bytes();
    Text<128> field;
    ASSERT_TRUE(field.set(text));
    EXPECT_EQ(field.c_str(), text.substr(0, GetParam().kept));
    EXPECT_EQ(field.length(), GetParam().kept);
    EXPECT_EQ(exec::live_block_bytes() - before, GetParam().bytes);
    field.release();
    EXPECT_TRUE(field.empty());
    EXPECT_EQ(exec::live_block_bytes(), before);
}

// Up to fifteen characters stay in the field; a block holds its size in two
// bytes, the text and its zero, rounded up to eight bytes.
INSTANTIATE_TEST_SUITE_P(Lengths, TextSet,
                         ::testing::Values(SetCase{0, 0, 0}, SetCase{1, 1, 0}, SetCase{15, 15, 0},
                                           SetCase{16, 16, 24}, SetCase{21, 21, 24},
                                           SetCase{22, 22, 32}, SetCase{127, 127, 136},
                                           SetCase{128, 127, 136}, SetCase{5000, 127, 136}));

TEST_F(Texts, ShortFieldsKeepTheirTextsInPlace) {
    std::size_t before = exec::live_block_bytes();
    Text<8> field;
    exec::fail_allocation(1);
    EXPECT_TRUE(field.set("abcdefghijklmnopqrstuvwxyz"));
    exec::fail_allocation(0);
    EXPECT_STREQ(field.c_str(), "abcdefg");
    EXPECT_EQ(exec::live_block_bytes(), before);
}

TEST_F(Texts, ASetAgainAndAgainTakesNoMoreThanItsLongestText) {
    std::size_t before = exec::live_block_bytes();
    long allocations = exec::live_allocations();
    Text<2048> field;
    for (int round = 0; round < 1000; ++round) {
        std::size_t length = static_cast<std::size_t>(round * 37 % 300);
        ASSERT_TRUE(field.set(std::string(length, 'x')));
        ASSERT_EQ(field.length(), length);
        ASSERT_LE(exec::live_block_bytes() - before, 304u) << round << ": the longest takes 304";
        ASSERT_LE(exec::live_allocations() - allocations, 1) << round;
    }
    field.release();
    EXPECT_EQ(exec::live_block_bytes(), before);
    EXPECT_EQ(exec::live_allocations(), allocations);
}

TEST_F(Texts, ATextSetFromAPartOfItself) {
    // In a block, from a block into the field, and in the field.
    const char* const starts[] = {"0123456789abcdefghijklmnopqrstuvwxyz", "0123456789abcdefgh",
                                  "0123456"};
    for (const char* start : starts) {
        Text<128> field;
        ASSERT_TRUE(field.set(start));
        std::string tail = std::string(start).substr(3);
        ASSERT_TRUE(field.set(field.c_str() + 3)) << start;
        EXPECT_EQ(field.c_str(), tail);
        ASSERT_TRUE(field.set(std::string_view(field.c_str(), 2))) << start;
        EXPECT_STREQ(field.c_str(), "34");
        field.release();
    }
}

TEST_F(Texts, ASetThatRunsOutOfMemoryKeepsTheText) {
    // A text in the field, and one in a block of its own.
    const char* const firsts[] = {"the first text", "a first text in a block"};
    for (const char* first : firsts) {
        Text<1024> field;
        ASSERT_TRUE(field.set(first));
        const char* place = field.c_str();
        exec::fail_allocation(1);
        EXPECT_FALSE(field.set("a longer text than the first one, in a block")) << first;
        EXPECT_STREQ(field.c_str(), first);
        EXPECT_EQ(field.c_str(), place);
        EXPECT_TRUE(field.set("shorter")) << "a text that fits its field takes no memory";
        EXPECT_TRUE(field.set("")) << "nor the empty text";
        exec::fail_allocation(0);
        EXPECT_TRUE(field.empty());
        field.release();
    }
}

// A path is one block with the texts it is made with behind it; a text is
// set in place while it fits its room, moves to a block of its own when set
// longer or to the field when set short, and the path goes whole with its
// room wherever its texts went. Memory running out leaves the text there.
TEST_F(Texts, APathsTextsLieBehindItUntilSetLonger) {
    const std::string made = "work:sites/site12345-0/area0";  // 28 characters: 32 bytes of room
    const struct {
        const char* what;
        std::string virtual_path;  // more than seven characters: 16 bytes of room before
        std::string set;
        bool fails;
        long blocks_after;  // the path's own, and one for a text that moved out
        bool behind;        // the text still lies in the path's room
    } cases[] = {
        {"the same text again", "/area0/", made, false, 1, true},
        {"a shorter text", "/area0/", "work:sites/site1-0/area0", false, 1, true},
        {"as long as the room holds", "/area0/", std::string(29, 'r'), false, 1, true},
        {"a longer text", "/area0/", std::string(30, 'l'), false, 2, false},
        {"a longer text, memory runs out", "/area0/", std::string(30, 'l'), true, 1, true},
        {"a text for the field", "/area0/", "htdocs", false, 1, false},
        {"the empty text", "/area0/", "", false, 1, false},
        {"behind a virtual path", "/a-longer/", std::string(29, 'r'), false, 1, true},
        {"behind a virtual path, longer", "/a-longer/", std::string(30, 'l'), false, 2, false},
    };
    for (const auto& c : cases) {
        std::size_t bytes = exec::live_block_bytes();
        long blocks = exec::live_allocations();
        PathNode* path = path_new(c.virtual_path, made, 0, 0, 0, 5);
        ASSERT_NE(path, nullptr) << c.what;
        std::size_t before_actual = c.virtual_path.size() > 7 ? 16 : 0;
        EXPECT_EQ(exec::live_allocations() - blocks, 1) << c.what << ": one block";
        EXPECT_EQ(exec::live_block_bytes() - bytes, sizeof(PathNode) + before_actual + 32)
            << c.what;
        EXPECT_EQ(path->room(), before_actual + 32) << c.what;
        const char* room = reinterpret_cast<const char*>(path + 1) + before_actual;
        const char* chars = room + sizeof(TextBlockBase::Size);
        EXPECT_EQ(path->actual_path.c_str(), chars) << c.what;

        exec::fail_allocation(c.fails ? 1 : 0);
        EXPECT_EQ(path->actual_path.set(c.set), !c.fails) << c.what;
        exec::fail_allocation(0);
        EXPECT_EQ(path->actual_path.c_str(), c.fails ? made : c.set) << c.what;
        EXPECT_EQ(path->actual_path.c_str() == chars, c.behind) << c.what;
        EXPECT_EQ(exec::live_allocations() - blocks, c.blocks_after) << c.what;
        EXPECT_STREQ(PathNode::column_text(*path, 0), c.virtual_path.c_str()) << c.what;
        EXPECT_STREQ(PathNode::column_text(*path, 1), path->actual_path.c_str()) << c.what;

        // A window's change sets the texts made apart in their stead.
        NewText<decltype(PathNode::actual_path)> edited;
        ASSERT_TRUE(edited.text.set("work:sites/an-edited-actual-path")) << c.what;
        edited.replace(&path->actual_path);
        EXPECT_STREQ(path->actual_path.c_str(), "work:sites/an-edited-actual-path") << c.what;
        edited.text.release();
        EXPECT_EQ(exec::live_allocations() - blocks, 2) << c.what << ": the path, the edited text";
        path_free(path);
        EXPECT_EQ(exec::live_allocations(), blocks) << c.what;
        EXPECT_EQ(exec::live_block_bytes(), bytes) << c.what;
    }
}

// Texts that their fields hold take no room behind the path.
TEST_F(Texts, APathWithShortTextsHasNoRoom) {
    std::size_t bytes = exec::live_block_bytes();
    PathNode* path = path_new("/", "htdocs", 0, 0, 0, 5);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(exec::live_block_bytes() - bytes, sizeof(PathNode));
    EXPECT_EQ(path->room(), 0u);
    ASSERT_TRUE(path->actual_path.set("a longer actual path than the field holds"));
    ASSERT_TRUE(path->virtual_path.set("/a-longer-virtual-path/"));
    EXPECT_STREQ(path->virtual_path.c_str(), "/a-longer-virtual-path/");
    path_free(path);
    EXPECT_EQ(exec::live_block_bytes(), bytes);
}

// A virtual host is one block with its path list and the pattern it is made
// with behind it; it goes whole with its paths, wherever its pattern went.
TEST_F(Texts, AHostsListAndPatternLieBehindIt) {
    const struct {
        const char* what;
        const char* pattern;
        std::size_t room;  // the list's 24 bytes, and the pattern's
        const char* set;
    } cases[] = {
        {"a pattern behind the host", "#?site12345-0.example.com", 24 + 32,
         "#?site1-0.example.com"},
        {"set longer", "#?site12345-0.example.com", 24 + 32,
         "#?a-longer-pattern-than-the-first.example.com"},
        {"a pattern in its field", "#?", 24, "www.example.com"},
    };
    for (const auto& c : cases) {
        std::size_t bytes = exec::live_block_bytes();
        long blocks = exec::live_allocations();
        VHostNode* host = vhost_new(c.pattern, -3);
        ASSERT_NE(host, nullptr) << c.what;
        EXPECT_EQ(exec::live_allocations() - blocks, 1) << c.what << ": one block";
        EXPECT_EQ(host->room(), c.room) << c.what;
        EXPECT_EQ(exec::live_block_bytes() - bytes, sizeof(VHostNode) + c.room) << c.what;
        EXPECT_EQ(reinterpret_cast<char*>(host->paths()), reinterpret_cast<char*>(host + 1))
            << c.what;
        EXPECT_STREQ(VHostNode::column_text(*host, 0), c.pattern) << c.what;
        EXPECT_STREQ(VHostNode::column_text(*host, 1), "-3") << c.what;
        vhost_append_path(host, path_new("/a-virtual-path/", "work:sites/a-site", 0, 0, 0, 5), 16);
        ASSERT_TRUE(host->pattern.set(c.set)) << c.what;
        EXPECT_STREQ(VHostNode::column_text(*host, 0), c.set) << c.what;
        EXPECT_EQ(host->room(), c.room) << c.what << ": the room stays";
        vhost_free(host);
        EXPECT_EQ(exec::live_allocations(), blocks) << c.what;
        EXPECT_EQ(exec::live_block_bytes(), bytes) << c.what;
    }
}

// A user is one block, made before its password is set (the reader's
// order): a name and a password of up to fifteen characters lie in their
// fields and take no block of their own; a longer one takes one, and the
// user goes whole with it.
TEST_F(Texts, AUsersShortTextsLieInItsFields) {
    const struct {
        std::string name;
        std::string password;
        long blocks;  // the user's own, and one for each text longer than its field
    } cases[] = {
        {"user12345-0", "", 1},
        {"user12345-0", "pw12345", 1},
        {"user12345-0", "a password 15ch", 1},
        {"user12345-0", "a password of 16", 2},
        {"user12345-0", std::string(80, 'p'), 2},
        {"a name of sixteen", "a password 15ch", 2},
        {"a name of sixteen", "a password of 16", 3},
    };
    for (const auto& c : cases) {
        long blocks = exec::live_allocations();
        UserNode* user = user_new(nullptr, nullptr, c.name, "", 3);
        ASSERT_NE(user, nullptr) << c.password;
        ASSERT_EQ(user_set_password(user, c.password), 1) << c.password;
        std::string kept = c.password.substr(0, 63);
        EXPECT_EQ(exec::live_allocations() - blocks, c.blocks) << c.name << ", " << c.password;
        EXPECT_EQ(user->name.c_str(), c.name) << c.name;
        EXPECT_EQ(user->password.c_str(), kept) << c.password;
        EXPECT_EQ(intuition::row_text(user, 1), std::string(kept.size(), '*')) << c.password;
        EXPECT_STREQ(intuition::row_text(user, 2), "3") << c.password;
        exec::Remove(user);
        user_free(user);
        EXPECT_EQ(exec::live_allocations(), blocks) << c.name << ", " << c.password;
    }
}

}  // namespace
