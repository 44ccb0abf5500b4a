// What the five windows hold when they are built: each window's contents as
// the test port describes them, against its fixture in windows/, and what
// their fields keep.
#include "editor_fixture.h"

namespace {

// No settings text is given, so the tests see the values and states that the windows have without
// a file.
class Windows : public EditorOn {
protected:
    Windows() : EditorOn(nullptr) {}
};

const struct {
    WindowIndex window;
    const char* fixture;
} window_fixtures[] = {
    {WINDOW_MAIN, "main.txt"}, {WINDOW_SERVER, "server.txt"}, {WINDOW_VHOST, "vhost.txt"},
    {WINDOW_PATH, "path.txt"}, {WINDOW_USER, "user.txt"},
};

// All five windows are built at the start, though only the main one is open. That is why the
// property windows can be described before anything has opened them.
TEST_F(Windows, ContentsAsTheirFixturesSay) {
    for (const auto& w : window_fixtures) {
        std::string expected = read_file(std::string(WINDOW_FIXTURES) + "/" + w.fixture);
        EXPECT_EQ(intuition::describe(window_object(w.window)), expected) << w.fixture;
    }
    EXPECT_TRUE(window_open(WINDOW_MAIN));
    for (WindowIndex w : {WINDOW_SERVER, WINDOW_VHOST, WINDOW_PATH, WINDOW_USER}) {
        EXPECT_FALSE(window_open(w));
    }
}

// The numbers are the characters that fit, one less than the limit: a field with a limit of 128
// keeps 127. Ten more than fit are set, and the surplus must be cut off, not refused.
TEST_F(Windows, TextFieldsTakeOneCharacterLessThanTheirLimit) {
    const std::pair<GadgetId, int> limits[] = {
        {GID_LOGDIR, 2047},    {GID_INDEX_NAME, 127},    {GID_MIME_EXT, 15},
        {GID_MIME_TYPE, 63},   {GID_MIME_DEFAULT, 63},   {GID_DYN_HOST, 511},
        {GID_DYN_USER, 255},   {GID_DYN_PASS, 255},      {GID_SRV_NAME, 127},
        {GID_VH_PATTERN, 127}, {GID_PATH_VIRTUAL, 1023}, {GID_PATH_ACTUAL, 2047},
        {GID_USR_NAME, 63},    {GID_USR_PASSWORD, 63},
    };
    for (auto [id, most] : limits) {
        intuition::set_text(gadget(id),
                            std::string(static_cast<std::size_t>(most) + 10, 'x').c_str());
        EXPECT_EQ(text(id).size(), static_cast<std::size_t>(most)) << id;
    }
    // A person types only into a window that is open.
    type_text(GID_MIME_DEFAULT, std::string(80, 'y'));
    EXPECT_EQ(text(GID_MIME_DEFAULT), std::string(63, 'y')) << "typing keeps the limit too";
}

// The first value has to be read before the field is changed. After that, one step beyond either
// end must leave the field at that end. The port starts at its minimum of 1, and a user's level
// ends at 254 where a path's levels go up to 255.
TEST_F(Windows, NumberFieldsKeepTheirRanges) {
    const struct {
        GadgetId id;
        int minimum, maximum, value;
    } fields[] = {
        {GID_LOGSIZE, 0, 4194304, 1048576}, {GID_DYN_FREQUENCY, 10, 960, 30},
        {GID_SRV_PORT, 1, 65535, 1},        {GID_VH_PRIORITY, -128, 127, 0},
        {GID_PATH_READ, 0, 255, 0},         {GID_PATH_DIRLIST, 0, 255, 0},
        {GID_PATH_SUBDIRS, 0, 255, 0},      {GID_PATH_LINKS, 0, 255, 0},
        {GID_USR_LEVEL, 0, 254, 1},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(text(f.id), std::to_string(f.value)) << f.id;
        intuition::set_number(gadget(f.id), f.maximum + 1);
        EXPECT_EQ(text(f.id), std::to_string(f.maximum)) << f.id;
        intuition::set_number(gadget(f.id), f.minimum - 1);
        EXPECT_EQ(text(f.id), std::to_string(f.minimum)) << f.id;
    }
}

// The buttons that no command disables and the arrangements stay out of the
// gadget table; the groups that commands reach are in it.
TEST_F(Windows, TheGadgetTable) {
    // gadget() gives null for these, so nothing can be read from them or set on them. Commands
    // still take their ids, as they need no control from the table.
    for (GadgetId unentered :
         {GID_INDEX_NEW, GID_SERVER_NEW, GID_USER_NEW, GID_MIME_NEW, GID_VH_PATH_NEW}) {
        EXPECT_EQ(gadget(unentered), nullptr) << unentered;
    }
    for (GadgetId entered : {GID_ROOT, GID_PAGES, GID_TABS, GID_DYN_BASIC_GROUP}) {
        EXPECT_NE(gadget(entered), nullptr) << entered;
    }
}

TEST_F(Windows, FieldStatesWhenBuilt) {
    EXPECT_FALSE(enabled(GID_INDEX_NAME));
    EXPECT_FALSE(enabled(GID_MIME_EXT));
    EXPECT_FALSE(enabled(GID_MIME_TYPE));
    EXPECT_TRUE(enabled(GID_MIME_DEFAULT));
    EXPECT_EQ(text(GID_DYN_ACTIVE), "off");
    EXPECT_EQ(text(GID_DYN_WEBIP), "on");
    EXPECT_FALSE(enabled(GID_DYN_BASIC_GROUP));
    // The group's own state counts for its fields too, so the host field below is disabled without
    // having been disabled itself.
    EXPECT_FALSE(enabled(GID_DYN_ACCOUNT_GROUP));
    EXPECT_FALSE(enabled(GID_DYN_HOST)) << "a field in a disabled group";
    EXPECT_EQ(intuition::current_tab(gadget(GID_TABS)), 0);
}

// Any byte shows as the character of its number and comes back unchanged.
TEST_F(Windows, TextsKeepEveryByte) {
    std::string bytes;
    // 0 is left out because it would end the string, and the two line ends are left out as well.
    // The 253 bytes that remain fit the log directory's 2047, so nothing is cut off.
    for (int c = 1; c < 256; ++c) {
        if (c != '\n' && c != '\r') {
            bytes += static_cast<char>(c);
        }
    }
    intuition::set_text(gadget(GID_LOGDIR), bytes.c_str());
    EXPECT_EQ(std::string(intuition::text_of(gadget(GID_LOGDIR))), bytes);
    EXPECT_EQ(text(GID_LOGDIR), bytes);
    // Typing takes another way into the field than set_text(), so bytes above 127 are tried there
    // too. The field is enabled and its window is open, which typing needs.
    type_text(GID_MIME_DEFAULT, "caf\xe9/\xa9");
    EXPECT_EQ(std::string(intuition::text_of(gadget(GID_MIME_DEFAULT))), "caf\xe9/\xa9");
}

}  // namespace
