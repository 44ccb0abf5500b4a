// The editor and its two files when they are not what they should be: a
// file in use that cannot be read, a save that cannot be written, a break
// while starting.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>

#include "editor_fixture.h"
#include "platform/exec/signals.h"

namespace {

class Files : public EditorTest {
protected:
    // The requester over the main window as "title|body|button", or "".
    std::string requester() { return intuition::requester_of(window_object(WINDOW_MAIN)); }
    void answer() { intuition::answer_requester(window_object(WINDOW_MAIN)); }
};

struct Unread {
    const char* what;
    void (*arrange)(const std::string& file);
    const char* reason;
    const char* consequence;
    bool defaults;  // whether the built-in defaults are put in
};

const Unread unread[] = {
    {"fifo", [](const std::string& file) { mkfifo(file.c_str(), 0600); }, "Not a regular file",
     "The editor starts from the built-in defaults.", true},
    {"directory", [](const std::string& file) { mkdir(file.c_str(), 0700); }, "Is a directory",
     "The editor starts from the built-in defaults.", true},
    {"read_error", [](const std::string& file) { symlink("/proc/self/mem", file.c_str()); },
     "Input/output error", "Save or Use would replace the file with what was read.", false},
};

class FileInUse : public Files, public ::testing::WithParamInterface<Unread> {};

// Printed at once, and shown over the main window once it is open.
TEST_P(FileInUse, ThatCannotBeReadIsReported) {
    GetParam().arrange(env_file());
    std::string message = "Unable to read 'ENV:quillmarsh.prefs' (" + env_file() +
                          "): " + GetParam().reason + "\n" + GetParam().consequence;
    EXPECT_EQ(start(), message + "\n");
    ASSERT_TRUE(started_well());
    EXPECT_EQ(rows(GID_INDEX_LIST).size(), GetParam().defaults ? 4u : 0u);
    EXPECT_EQ(requester(), "Not Read - QuillMarsh Preferences|" + message + "|OK");
    answer();
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileInUse, ::testing::ValuesIn(unread),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(Files, AMissingFileInUseIsNoProblem) {
    EXPECT_EQ(start(), "");
    EXPECT_EQ(requester(), "");
}

// 1,560 quotes in Directory escape to a line of 3,130 bytes, which the
// reader would split: both saves are refused, the files and edits kept.
TEST_F(Files, ValueThatMakesALineTooLongFailsTheSave) {
    const char* previous = "logdir 'before'\n";
    start(previous);
    write_file(envarc_file(), previous);
    std::string quotes(1560, '\'');
    type_text(GID_LOGDIR, quotes);
    std::string printed = messages_of([this] { command(WINDOW_MAIN, GID_SAVE); });
    std::string reason =
        "Directory (Basic Settings) would make a line of 3130 bytes, longer than the 3111 that a "
        "line can have";
    std::string expected = "Unable to write 'ENVARC:quillmarsh.prefs' (" + envarc_file() +
                           "): " + reason + "\nUnable to write 'ENV:quillmarsh.prefs' (" +
                           env_file() + "): " + reason + "\n";
    EXPECT_EQ(printed, expected);
    EXPECT_FALSE(loop_state().quit);
    EXPECT_EQ(read_file(envarc_file()), previous);
    EXPECT_EQ(read_file(env_file()), previous);
    EXPECT_EQ(text(GID_LOGDIR), quotes);
    EXPECT_EQ(requester(), "Not Saved - QuillMarsh Preferences|" +
                               expected.substr(0, expected.size() - 1) + "|OK");
    answer();
}

// A permanent copy that is a FIFO stays one; the file in use is still written.
TEST_F(Files, SaveRefusesATargetThatIsNoRegularFile) {
    start();
    ASSERT_EQ(mkfifo(envarc_file().c_str(), 0600), 0);
    EXPECT_EQ(
        messages_of([this] { command(WINDOW_MAIN, GID_SAVE); }),
        "Unable to write 'ENVARC:quillmarsh.prefs' (" + envarc_file() + "): Not a regular file\n");
    EXPECT_FALSE(loop_state().quit);
    struct stat info;
    ASSERT_EQ(lstat(envarc_file().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(directory_listing(envarc_.path()), "quillmarsh.prefs\n");
    EXPECT_TRUE(file_exists(env_file()));
    EXPECT_NE(requester(), "");
    answer();
}

// A break that arrives while the editor starts ends it at the first pass,
// with nothing written.
TEST_F(Files, BreakDuringStartUpEndsTheEditorWritingNothing) {
    const char* previous = "logdir 'before'\n";
    write_file(env_file(), previous);
    ASSERT_EQ(std::raise(SIGINT), 0);
    start();
    ASSERT_TRUE(started_well());
    pass();
    EXPECT_TRUE(loop_state().quit);
    EXPECT_EQ(read_file(env_file()), previous);
    EXPECT_EQ(directory_listing(envarc_.path()), "");
}

}  // namespace
