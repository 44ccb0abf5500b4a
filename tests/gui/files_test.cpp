// The editor and its two files when they are not what they should be: a
// file in use that cannot be read, a save that cannot be written, a break
// while starting.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "editor_fixture.h"
#include "platform/dos/dos.h"
#include "platform/exec/signals.h"
#include "prefsfile/save_prefs.h"
#include "test_user.h"

namespace {

class Files : public EditorTest {
protected:
    // The requester over the main window as "title|body|button|...", or "".
    std::string requester() { return intuition::requester_of(window_object(WINDOW_MAIN)); }
    // Presses the requester's button `button`, or its last.
    void answer(const char* button = nullptr) {
        intuition::answer_requester(window_object(WINDOW_MAIN), button);
    }
    // Presses the requester's button `button` and runs the pass that
    // handles the answer; gives up after a while when none comes, when
    // there was no requester to answer.
    void answer_and_pass(const char* button = nullptr) {
        answer(button);
        pass_within(ANSWER_WAIT_MS);
    }
    // Escape in the requester, and the pass that handles the answer.
    void escape_and_pass() {
        intuition::escape_requester(window_object(WINDOW_MAIN));
        pass_within(ANSWER_WAIT_MS);
    }

    static constexpr int ANSWER_WAIT_MS = 2000;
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

struct Rejected {
    const char* what;
    std::string file;
    const char* box;      // its body after the line that names the file
    const char* dropped;  // a text of the file that a Use does not write
};

// Ten lines that the reader rejects, from line 2 on.
std::string ten_rejected_lines() {
    std::string file = "logdir 'x'\n";
    for (int i = 0; i < 10; ++i) {
        file += "logsize " + std::string(1, static_cast<char>('a' + i)) + "\n";
    }
    return file;
}

const Rejected rejected[] = {
    {"one", "logdir 'x'\nserver www2site 8082\n",
     "Line 2: Syntax error\nSave or Use would write the file without it.", "www2site"},
    {"without_place_when_printed", "userpassword 'p'\nlogdir 'x'\nuserlevel 3\n",
     "Line 1: userpassword without corresponding user\nLine 3: userlevel without corresponding "
     "user\nSave or Use would write the file without them.",
     "userpassword"},
    {"many", ten_rejected_lines(),
     "Line 2: Number expected\nLine 3: Number expected\nLine 4: Number expected\nLine 5: Number "
     "expected\nLine 6: Number expected\nLine 7: Number expected\nLine 8: Number "
     "expected\nLine 9: Number expected\n... and 2 more\nSave or Use would write the file "
     "without them.",
     "logsize a"},
};

class RejectedLines : public Files, public ::testing::WithParamInterface<Rejected> {};

// The messages are printed as before; once the main window is open a box
// over it says which lines were not read, and a Use writes the file
// without them.
TEST_P(RejectedLines, AreShownOverTheMainWindow) {
    std::string printed = start(GetParam().file.c_str());
    ASSERT_TRUE(started_well());
    long lines = std::count(printed.begin(), printed.end(), '\n');
    std::string counted =
        lines == 1 ? "1 line of 'ENV:quillmarsh.prefs' (" + env_file() + ") was not read:\n"
                   : std::to_string(lines) + " lines of 'ENV:quillmarsh.prefs' (" + env_file() +
                         ") were not read:\n";
    EXPECT_EQ(requester(), "Not Read - QuillMarsh Preferences|" + counted + GetParam().box + "|OK");
    intuition::escape_requester(window_object(WINDOW_MAIN));
    EXPECT_EQ(requester(), "") << "Escape closes the box";
    command(WINDOW_MAIN, GID_USE);
    EXPECT_TRUE(loop_ends());
    std::string written = read_file(env_file());
    EXPECT_NE(written.find("logdir 'x'"), std::string::npos) << written;
    EXPECT_EQ(written.find(GetParam().dropped), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(Files, RejectedLines, ::testing::ValuesIn(rejected),
                         [](const auto& info) { return std::string(info.param.what); });

// A read that fails after a rejected line: one box says both.
TEST_F(Files, ARejectedLineBeforeAReadErrorIsShownWithIt) {
    const char* file = "logsize x\nlogdir 'y'\n";
    dos::limit_reads(10);
    dos::fail_read_at(10);
    start(file);
    dos::limit_reads(0);
    dos::fail_read_at(-1);
    ASSERT_TRUE(started_well());
    std::string unread = "Unable to read 'ENV:quillmarsh.prefs' (" + env_file() +
                         "): Input/output error\nSave or Use would replace the file with what was "
                         "read.\n";
    EXPECT_EQ(requester(), "Not Read - QuillMarsh Preferences|" + unread +
                               "\n1 line of 'ENV:quillmarsh.prefs' (" + env_file() +
                               ") was not read:\nLine 1: Number expected\nSave or Use would write "
                               "the file without it.|OK");
    answer();
}

TEST_F(Files, AMissingFileInUseIsNoProblem) {
    EXPECT_EQ(start(), "");
    EXPECT_EQ(requester(), "");
}

// 1,560 quotes in Directory escape to a line of 3,130 bytes, which the
// reader would split: both saves are refused, the files and edits kept.
TEST_F(Files, ValueThatMakesALineTooLongFailsTheSave) {
    const char* previous = "logdir 'before'\n";
    write_file(envarc_file(), previous);
    start(previous);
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
    EXPECT_FALSE(loop_ends());
    EXPECT_EQ(read_file(envarc_file()), previous);
    EXPECT_EQ(read_file(env_file()), previous);
    EXPECT_EQ(text(GID_LOGDIR), quotes);
    EXPECT_EQ(requester(), "Not Saved - QuillMarsh Preferences|" +
                               expected.substr(0, expected.size() - 1) + "|OK");
    answer();
}

// A permanent copy that is a FIFO stays one, and the file in use is not
// written either: a Save checks both before it writes one.
TEST_F(Files, SaveRefusesATargetThatIsNoRegularFile) {
    ASSERT_EQ(mkfifo(envarc_file().c_str(), 0600), 0);
    start();
    EXPECT_EQ(
        messages_of([this] { command(WINDOW_MAIN, GID_SAVE); }),
        "Unable to write 'ENVARC:quillmarsh.prefs' (" + envarc_file() + "): Not a regular file\n");
    EXPECT_FALSE(loop_ends());
    struct stat info;
    ASSERT_EQ(lstat(envarc_file().c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_EQ(directory_listing(envarc_.path()), "quillmarsh.prefs\n");
    EXPECT_FALSE(file_exists(env_file()));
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
    EXPECT_TRUE(loop_ends());
    EXPECT_EQ(read_file(env_file()), previous);
    EXPECT_EQ(directory_listing(envarc_.path()), "");
}

class EndingSignal : public Files, public ::testing::WithParamInterface<int> {};

// SIGHUP and SIGTERM are breaks too: one that arrives while a Save is
// asked for lets it write both files before the editor ends.
TEST_P(EndingSignal, LetsASaveFinishBothFiles) {
    start();
    type_text(GID_LOGDIR, "saved");
    gadget_up(WINDOW_MAIN, GID_SAVE);
    ASSERT_EQ(std::raise(GetParam()), 0);
    pass();
    EXPECT_TRUE(loop_ends());
    EXPECT_NE(read_file(envarc_file()).find("logdir 'saved'\n"), std::string::npos);
    EXPECT_NE(read_file(env_file()).find("logdir 'saved'\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingSignal, ::testing::Values(SIGHUP, SIGTERM),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// --- Files that others changed while the editor had them open ---

struct OthersChange {
    const char* what;
    // Does to `file`, which held "logdir 'before'\n" or nothing at start,
    // what someone else did meanwhile.
    void (*change)(const std::string& file);
    bool existed;  // whether the files existed at start
    const char* found;
};

// Another file of the same size and modification time: only its bytes tell.
void change_bytes_only(const std::string& file) {
    struct stat before;
    stat(file.c_str(), &before);
    write_file(file, "logdir 'BEFORE'\n");
    timespec times[2] = {before.st_atim, before.st_mtim};
    utimensat(AT_FDCWD, file.c_str(), times, 0);
}

const OthersChange others_changes[] = {
    {"changed", [](const std::string& f) { write_file(f, "logdir 'deployed'\n"); }, true,
     "was changed"},
    {"changed_bytes_only", change_bytes_only, true, "was changed"},
    {"replaced",
     [](const std::string& f) {
         write_file(f + ".new", "logdir 'deployed'\n");
         rename((f + ".new").c_str(), f.c_str());
     },
     true, "was replaced by another file"},
    {"removed", [](const std::string& f) { unlink(f.c_str()); }, true, "was removed"},
    {"created", [](const std::string& f) { write_file(f, "logdir 'deployed'\n"); }, false,
     "was created"},
};

class OthersChanged : public Files, public ::testing::WithParamInterface<OthersChange> {
protected:
    // Starts on both files as they were, edits Directory, and lets someone
    // else change `file` (one of the two) meanwhile.
    void start_and_change(const std::string& file) {
        if (GetParam().existed) {
            write_file(envarc_file(), "logdir 'before'\n");
            write_file(env_file(), "logdir 'before'\n");
        }
        start();
        type_text(GID_LOGDIR, "edited");
        GetParam().change(file);
        after_ = file_exists(file) ? read_file(file) : "(none)";
    }

    // The question for `file`, as the requester shows it.
    std::string question(const std::string& file, const char* name, const char* since) {
        return std::string("Changed - QuillMarsh Preferences|'") + name + "' (" + file + ") " +
               GetParam().found + " " + since +
               ".\nWrite over it, or go back to editing with every edit kept?|_Write Over|_Go Back";
    }

    std::string contents(const std::string& file) {
        return file_exists(file) ? read_file(file) : "(none)";
    }

    std::string after_;
};

// Save asks first; nothing is written until the answer. Going back keeps
// every edit and writes nothing; writing over writes both files.
TEST_P(OthersChanged, SaveAsksBeforeWritingOverTheFileInUse) {
    start_and_change(env_file());
    std::string envarc_before = contents(envarc_file());
    command(WINDOW_MAIN, GID_SAVE);
    EXPECT_EQ(requester(),
              question(env_file(), "ENV:quillmarsh.prefs", "since the editor read it"));
    EXPECT_EQ(contents(env_file()), after_) << "nothing is written before the answer";
    EXPECT_EQ(contents(envarc_file()), envarc_before);
    answer_and_pass("_Go Back");
    EXPECT_EQ(requester(), "");
    EXPECT_FALSE(loop_ends());
    EXPECT_EQ(contents(env_file()), after_);
    EXPECT_EQ(contents(envarc_file()), envarc_before);
    EXPECT_EQ(text(GID_LOGDIR), "edited");
    command(WINDOW_MAIN, GID_SAVE);
    EXPECT_NE(requester(), "") << "a second Save asks again";
    answer_and_pass("_Write Over");
    EXPECT_TRUE(loop_ends());
    EXPECT_NE(read_file(env_file()).find("logdir 'edited'\n"), std::string::npos);
    EXPECT_NE(read_file(envarc_file()).find("logdir 'edited'\n"), std::string::npos);
}

// The permanent copy, which the editor does not read, counts as it was at
// start; Use, which does not write it, does not ask about it.
TEST_P(OthersChanged, SaveAsksAboutThePermanentCopyAndUseDoesNot) {
    start_and_change(envarc_file());
    command(WINDOW_MAIN, GID_SAVE);
    EXPECT_EQ(requester(),
              question(envarc_file(), "ENVARC:quillmarsh.prefs", "since the editor started"));
    EXPECT_EQ(contents(envarc_file()), after_);
    escape_and_pass();
    EXPECT_EQ(requester(), "");
    EXPECT_FALSE(loop_ends());
    EXPECT_EQ(contents(envarc_file()), after_) << "Escape goes back";
    command(WINDOW_MAIN, GID_USE);
    EXPECT_EQ(requester(), "");
    EXPECT_TRUE(loop_ends());
    EXPECT_EQ(contents(envarc_file()), after_);
    EXPECT_NE(read_file(env_file()).find("logdir 'edited'\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, OthersChanged, ::testing::ValuesIn(others_changes),
                         [](const auto& info) { return std::string(info.param.what); });

// What the editor wrote itself is no one else's change: after a Save that
// wrote the permanent copy but not the file in use, the next Save asks
// nothing.
TEST_F(Files, TheEditorsOwnWriteIsNoChange) {
    write_file(env_file(), "logdir 'before'\n");
    start();
    // Room for one file: the permanent copy is written, the file in use not.
    std::string one_file = envarc_.file("one");
    ASSERT_EQ(save_prefs(one_file.c_str()), 1);
    dos::fail_writes_after(static_cast<long>(read_file(one_file).size()));
    unlink(one_file.c_str());
    command(WINDOW_MAIN, GID_SAVE);
    dos::fail_writes_after(-1);
    ASSERT_EQ(requester().rfind("Not Saved - QuillMarsh Preferences|", 0), 0u) << requester();
    ASSERT_TRUE(file_exists(envarc_file()));
    answer();
    command(WINDOW_MAIN, GID_SAVE);
    EXPECT_EQ(requester(), "");
    EXPECT_TRUE(loop_ends());
}

// --- Files the editor did not read whole, or may not read ---

class NotReadWhole : public Files, public ::testing::WithParamInterface<GadgetId> {};

// A read that failed part way leaves a model of the part read: Save and Use
// ask before writing it over the file, naming it, and write nothing until
// the answer; Write Over writes.
TEST_P(NotReadWhole, SaveAndUseAskFirst) {
    std::string previous = "logdir 'before'\n";
    for (int i = 0; i < 100; ++i) {
        previous += "indexfile 'index" + std::to_string(i) + ".html'\n";
    }
    write_file(env_file(), previous);
    dos::fail_read_at(100);
    start();
    dos::fail_read_at(-1);
    ASSERT_EQ(requester().rfind("Not Read - QuillMarsh Preferences|", 0), 0u) << requester();
    answer();
    command(WINDOW_MAIN, GetParam());
    ASSERT_EQ(requester(), "Changed - QuillMarsh Preferences|'ENV:quillmarsh.prefs' (" +
                               env_file() +
                               ") was not read whole: a read failed when the editor started.\n"
                               "Write over it, or go back to editing with every edit kept?|"
                               "_Write Over|_Go Back");
    EXPECT_EQ(read_file(env_file()), previous) << "nothing is written before the answer";
    EXPECT_EQ(directory_listing(envarc_.path()), "");
    answer("_Go Back");
    pass();
    EXPECT_EQ(read_file(env_file()), previous);
    EXPECT_EQ(directory_listing(envarc_.path()), "");
    command(WINDOW_MAIN, GetParam());
    answer("_Write Over");
    pass();
    EXPECT_TRUE(loop_ends());
    EXPECT_NE(read_file(env_file()), previous);
    EXPECT_EQ(file_exists(envarc_file()), GetParam() == GID_SAVE);
}

INSTANTIATE_TEST_SUITE_P(Commands, NotReadWhole, ::testing::Values(GID_SAVE, GID_USE),
                         [](const auto& info) { return info.param == GID_SAVE ? "save" : "use"; });

// Run as root, the file in use that is the service user's link to a file of
// root's is not read, and Save writes neither file: the permanent copy is
// not written because the file in use may not be.
TEST_F(Files, AnotherUsersLinkIsNeitherReadNorWrittenAsRoot) {
    if (!TestUser::made()) {
        GTEST_SKIP() << "needs root and useradd";
    }
    TempDir roots;
    std::string secret = roots.file("quillmarsh.prefs");
    write_file(secret, "logdir 'root-only'\n");
    ASSERT_EQ(chmod(secret.c_str(), 0600), 0);
    ASSERT_EQ(chown(env_.path().c_str(), TestUser::uid(), TestUser::gid()), 0);
    ASSERT_EQ(symlink(secret.c_str(), env_file().c_str()), 0);
    ASSERT_EQ(lchown(env_file().c_str(), TestUser::uid(), TestUser::gid()), 0);
    std::string reason = "Not followed when run as root: the symbolic link " + env_file() +
                         " belongs neither to root nor to the owner of " + secret;
    EXPECT_EQ(start(), "Unable to read 'ENV:quillmarsh.prefs' (" + env_file() + "): " + reason +
                           "\nThe editor starts from the built-in defaults.\n");
    EXPECT_EQ(text(GID_LOGDIR).find("root-only"), std::string::npos);
    answer();
    std::string refused =
        "Unable to write 'ENV:quillmarsh.prefs' (" + env_file() + "): " + reason + "\n";
    EXPECT_EQ(messages_of([this] { command(WINDOW_MAIN, GID_SAVE); }), refused);
    EXPECT_EQ(requester(), "Not Saved - QuillMarsh Preferences|" +
                               refused.substr(0, refused.size() - 1) + "|OK");
    answer();
    EXPECT_FALSE(loop_ends());
    EXPECT_EQ(directory_listing(envarc_.path()), "") << "the permanent copy is not written";
    EXPECT_EQ(read_file(secret), "logdir 'root-only'\n");
    struct stat info;
    ASSERT_EQ(lstat(env_file().c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
}

}  // namespace
