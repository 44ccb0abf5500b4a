// Start-up: what it loads, and each way it can fail.
#include "editor_fixture.h"
#include "gui/event_loop.h"
#include "platform/exec/signals.h"
#include "platform/intuition/intuition.h"

namespace {

using Startup = EditorTest;

// Called without an argument, start() runs with no settings file at all, which is not the same as
// an empty one. What it returns is the text printed, so an empty string means a start without
// messages.
TEST_F(Startup, WithoutAFileTheDefaultsAreShown) {
    EXPECT_EQ(start(), "");
    // The checks below read the controls, which are there only if the start succeeded.
    ASSERT_TRUE(started_well());
    EXPECT_TRUE(window_open(WINDOW_MAIN));
    std::vector<std::string> mime = {"html|text/html; charset=ISO-8859-1",
                                     "htm|text/html; charset=ISO-8859-1",
                                     "txt|text/plain; charset=ISO-8859-1",
                                     "png|image/png",
                                     "jpg|image/jpeg",
                                     "jpeg|image/jpeg",
                                     "gif|image/gif"};
    EXPECT_EQ(rows(GID_MIME_LIST), mime);
    std::vector<std::string> index = {"index.html", "index.htm", "default.html", "default.htm"};
    EXPECT_EQ(rows(GID_INDEX_LIST), index);
    EXPECT_EQ(text(GID_LOGDIR), "logs");
    EXPECT_EQ(text(GID_MIME_DEFAULT), "application/octet-stream");
    EXPECT_TRUE(rows(GID_SERVER_LIST).empty());
    EXPECT_TRUE(rows(GID_USER_LIST).empty());
}

// A file that exists replaces the default lists even if it has no entries for them, so both lists
// are empty. A single setting that the file leaves out, such as the log directory, keeps its
// default.
TEST_F(Startup, AnEmptyFileStandsForAllTheSettings) {
    EXPECT_EQ(start(""), "");
    EXPECT_TRUE(rows(GID_MIME_LIST).empty());
    EXPECT_TRUE(rows(GID_INDEX_LIST).empty());
    EXPECT_EQ(text(GID_LOGDIR), "logs");
}

TEST_F(Startup, TheFileInUseIsShownWithItsMessages) {
    std::string printed = start(
        "logdir 'weblogs'\ndyndns_active 1\ndyndns_host 'me.example'\nindexfile 'home.html'\n"
        "user 'admin'\nuserpassword 'secret'\nuserlevel 9\nserver 'web' 8080\n"
        "vhost 'h' 0\nbogus 'x'\nvhost\n");
    EXPECT_EQ(printed, "Syntax error in 'ENV:quillmarsh.prefs', line 11\n");
    EXPECT_EQ(text(GID_LOGDIR), "weblogs");
    EXPECT_EQ(text(GID_DYN_HOST), "me.example");
    EXPECT_EQ(text(GID_DYN_ACTIVE), "on");
    EXPECT_TRUE(enabled(GID_DYN_BASIC_GROUP));
    EXPECT_TRUE(enabled(GID_DYN_ACCOUNT_GROUP));
    // One entry in the file is enough to replace the default index names, which are not added to
    // it.
    EXPECT_EQ(rows(GID_INDEX_LIST), std::vector<std::string>{"home.html"});
    EXPECT_EQ(rows(GID_USER_LIST), std::vector<std::string>{"admin|******|9"});
    EXPECT_EQ(rows(GID_SERVER_LIST), std::vector<std::string>{"web|8080"});
    EXPECT_TRUE(rows(GID_MIME_LIST).empty());
}

// One line of a settings file and the text its control must show. A checkbox reads as 'on' or
// 'off'.
struct ShownSetting {
    const char* line;
    GadgetId control;
    const char* shown;
};

class ReadSetting : public EditorTest, public ::testing::WithParamInterface<ShownSetting> {};

// The file is read apart from the controls and put into them once they
// are made: each setting reaches its own control, within its limits.
TEST_P(ReadSetting, IsShownInItsControl) {
    EXPECT_EQ(start(GetParam().line), "");
    ASSERT_TRUE(started_well());
    EXPECT_EQ(text(GetParam().control), GetParam().shown);
}

// The checkbox lines give the opposite of the state in which the box is built, so a setting that
// never arrived would be noticed. Numbers outside the limits are moved to the nearest one:
// 99999999 becomes 4194304, and a frequency of 1 becomes 10.
INSTANTIATE_TEST_SUITE_P(
    EachKind, ReadSetting,
    ::testing::Values(ShownSetting{"logdir 'weblogs'\n", GID_LOGDIR, "weblogs"},
                      ShownSetting{"logsize 2048\n", GID_LOGSIZE, "2048"},
                      ShownSetting{"logsize 99999999\n", GID_LOGSIZE, "4194304"},
                      ShownSetting{"dyndns_active 1\n", GID_DYN_ACTIVE, "on"},
                      ShownSetting{"dyndns_webip 0\n", GID_DYN_WEBIP, "off"},
                      ShownSetting{"dyndns_frequency 120\n", GID_DYN_FREQUENCY, "120"},
                      ShownSetting{"dyndns_frequency 1\n", GID_DYN_FREQUENCY, "10"},
                      ShownSetting{"dyndns_host 'me.example'\n", GID_DYN_HOST, "me.example"},
                      ShownSetting{"dyndns_user 'me'\n", GID_DYN_USER, "me"},
                      ShownSetting{"dyndns_pass 'pw'\n", GID_DYN_PASS, "pw"},
                      ShownSetting{"mimedefault 'text/plain'\n", GID_MIME_DEFAULT, "text/plain"}),
    [](const auto& info) {
        // A test name must be unique, and some settings occur twice, so the index is added to the
        // word before the space: 'logsize_1' and 'logsize_2'.
        std::string line = info.param.line;
        return line.substr(0, line.find(' ')) + "_" + std::to_string(info.index);
    });

// The DynDNS groups follow the file's dyndns_active, and stay disabled
// without it.
TEST_F(Startup, TheDynDnsGroupsFollowTheFile) {
    struct Case {
        const char* file;
        bool enabled;
    };
    // The third file says nothing about dyndns_active, and the groups must be disabled just as
    // with a 0.
    for (Case c : {Case{"dyndns_active 1\n", true}, Case{"dyndns_active 0\n", false},
                   Case{"logdir 'x'\n", false}}) {
        EXPECT_EQ(start(c.file), "") << c.file;
        EXPECT_EQ(enabled(GID_DYN_BASIC_GROUP), c.enabled) << c.file;
        EXPECT_EQ(enabled(GID_DYN_ACCOUNT_GROUP), c.enabled) << c.file;
        // Each round starts the whole editor again, so the one before has to be shut down first.
        gui_cleanup();
    }
}

// Where the screen leaves standard output to the program, the file is read
// while the screen and the windows are made, and read even when they
// cannot be: its messages come first, then why the editor did not start,
// and what was read is released. Elsewhere it is read once they are made.
TEST_F(Startup, AFileReadWhileTheWindowsFailPrintsItsMessagesFirst) {
    struct Case {
        void (*arrange)();
        const char* failure;
    };
    std::string read = intuition::screen_takes_output()
                           ? ""
                           : "VHost definition without any server at line 2 of "
                             "'ENV:quillmarsh.prefs'\n";
    for (Case c :
         {Case{[] { intuition::fail_screen(true); }, "Unable to lock the default pubscreen\n"},
          Case{[] { intuition::fail_new_object(1); }, "Unable to create GUI\n"}}) {
        c.arrange();
        // The two texts are compared as one, so their order is tested as well as their wording.
        EXPECT_EQ(start("logdir 'x'\nvhost 'h' 0\nlogdir 'y'\n"), read + c.failure);
        EXPECT_FALSE(started_well());
        gui_cleanup();
        // Both failures are switched off after each round, whichever was armed, so that the next
        // case meets only its own.
        intuition::fail_screen(false);
        intuition::fail_new_object(0);
    }
}

// One step of the start-up that can fail: the words that name the test, the call that makes the
// step fail, and everything that is printed then.
struct Failure {
    const char* what;
    void (*arrange)();
    const char* message;
};

// These names are used both to make the library or class fail and to build the expected message,
// so they have to be spelled exactly as the editor asks for them.
const char* const toolkit[] = {
    "intuition.library",          "window.class",
    "gadgets/layout.gadget",      "gadgets/button.gadget",
    "gadgets/clicktab.gadget",    "images/label.image",
    "gadgets/listbrowser.gadget", "gadgets/space.gadget",
    "gadgets/string.gadget",      "images/bevel.image",
    "gadgets/integer.gadget",     "gadgets/checkbox.gadget",
};

class StartupFailure : public EditorTest, public ::testing::WithParamInterface<Failure> {};

// The output is compared whole, so a step that fails must print its own message and no later step
// may add another.
TEST_P(StartupFailure, PrintsItsMessageAndReleasesWhatWasAcquired) {
    GetParam().arrange();
    EXPECT_EQ(start(), GetParam().message);
    EXPECT_FALSE(started_well());
}

// The program ends at once, with a status that says it failed. (Its
// message is the one above; a terminal gives it out when it is given back.)
TEST_P(StartupFailure, EndsTheProgramWithStatus1) {
    GetParam().arrange();
    // Starts at a value that is not expected, so that the check can pass only with a status the
    // program returned.
    int status = -1;
    // The messages are caught and dropped here, since only the status matters to this test.
    messages_of([&status] { status = run_program(); });
    EXPECT_EQ(status, 1);
}

// The allocation numbers follow the order in which the start-up makes its lists: servers, index
// names, users, and then the MIME types. A new allocation ahead of one of them would shift the
// numbers after it. The fourth has a message of its own, which names mime_init().
INSTANTIATE_TEST_SUITE_P(
    Steps, StartupFailure,
    ::testing::Values(
        Failure{"port", [] { exec::fail_next_message_port(); }, "Unable to create message port\n"},
        Failure{"server list", [] { exec::fail_allocation(1); }, "Out of memory\n"},
        Failure{"index list", [] { exec::fail_allocation(2); }, "Out of memory\n"},
        Failure{"user list", [] { exec::fail_allocation(3); }, "Out of memory\n"},
        Failure{"screen", [] { intuition::fail_screen(true); },
                "Unable to lock the default pubscreen\n"},
        Failure{"main window", [] { intuition::fail_new_object(1); }, "Unable to create GUI\n"},
        Failure{"main window open", [] { intuition::fail_window_open(1); }, "Unable to open GUI\n"},
        Failure{"mime list", [] { exec::fail_allocation(4); }, "mime_init(): Out of memory\n"}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            // A test name may hold only letters, digits and underscores, so 'server list' becomes
            // 'server_list'. The cast is needed because isalnum() is undefined for a negative
            // char.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

class MissingClass : public EditorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingClass, IsReportedWithItsVersion) {
    intuition::fail_open_library(GetParam());
    EXPECT_EQ(start(), std::string("Unable to open '") + GetParam() + "' version 50\n");
}

// Here the library or class itself opens, and the step after it fails, which has to be told apart
// in the message.
TEST_P(MissingClass, WithoutItsInterfaceIsReported) {
    intuition::fail_get_interface(GetParam());
    EXPECT_EQ(start(), std::string("Unable to get the main interface for '") + GetParam() + "'\n");
}

INSTANTIATE_TEST_SUITE_P(Toolkit, MissingClass, ::testing::ValuesIn(toolkit));

// Every object of every window failing in turn: each build fails whole,
// and shutdown releases the windows built before it.
TEST_F(Startup, EveryObjectThatCannotBeMadeFailsItsWindow) {
    // A start with nothing failing comes first, so that a failure in the loop is known to come
    // from the object chosen there.
    start();
    ASSERT_TRUE(started_well());
    gui_cleanup();
    long objects = 0;
    // Round n makes the n-th object fail. The loop has no fixed end: once n is greater than the
    // number of objects made, nothing fails, the start succeeds, and n is one more than that
    // number.
    for (long n = 1;; ++n) {
        intuition::fail_new_object(n);
        std::string printed = start();
        // Switched off at once, so that the failure cannot reach past this start.
        intuition::fail_new_object(0);
        if (started_well()) {
            objects = n;
            break;
        }
        // This has to stop the test and not just note the fault, as a start that fails for another
        // reason would fail in every round and the loop would not end.
        ASSERT_EQ(printed, "Unable to create GUI\n") << n;
        gui_cleanup();
        // Counted after each round, so that an object left behind is reported with the n that
        // caused it.
        ASSERT_EQ(intuition::live_objects(), 0) << n;
    }
    // Guards against a loop that ends too early, for example because the failure was not armed, in
    // which case the first round would succeed.
    EXPECT_GT(objects, 100) << "every object of the five windows was tried";
}

}  // namespace
