/*
 * Fills the model and the settings, saves them through save_prefs into a temporary directory, and
 * compares the resulting bytes, file modes and directory contents with what is expected. Most
 * tests go through the Writer fixture, whose helpers save to one fixed name and return the text.
 * Failures are provoked by a write budget, a refused allocation, unusable targets or lines too
 * long to read back, and the previous file must survive them. Two parameterized suites run tables
 * of cases: one for the line length limit, one for files that change between a check and the save.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "files.h"
#include "model_fixture.h"
#include "platform/dos/dos.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/save_prefs.h"

namespace {

// The order of these lines matters to the tests as well as their text: saved_lists cuts this
// string at its last keyword, so the mimedefault line must stay at the end.
const std::string default_file =
    "# Created with QuillMarshPrefs\n"
    "#\n"
    "logdir 'logs'\n"
    "logsize 1048576\n"
    "dyndns_active 0\n"
    "dyndns_webip 1\n"
    "dyndns_frequency 30\n"
    "dyndns_host ''\n"
    "dyndns_user ''\n"
    "dyndns_pass ''\n"
    "mimedefault 'application/octet-stream'\n";

class Writer : public ModelTest {
protected:
    // The write budget outlives the test that set it, and some tests end with one still in force.
    // It is lifted here so that the next test in the same process can write its files.
    void TearDown() override {
        dos::fail_writes_after(-1);
        ModelTest::TearDown();
    }

    // Each call replaces out.prefs, so tests that list the directory after calling this must
    // expect that name. The check is an EXPECT because an ASSERT returns without a value and can't
    // be used in a function that returns a string.
    std::string saved() {
        std::string path = dir_.file("out.prefs");
        EXPECT_EQ(save_prefs(path.c_str()), 1);
        return read_file(path);
    }

    // What the writer puts after the default settings and before the
    // default MIME type line, and what it puts after that line.
    std::string saved_lists() {
        std::string all = saved();
        // Cutting before the keyword, not after the line, lets a test change the default MIME type
        // and still use this. The other basic settings must be at their defaults, or the head
        // won't match.
        std::string head = default_file.substr(0, default_file.rfind("mimedefault"));
        EXPECT_EQ(all.substr(0, head.size()), head);
        return all.substr(head.size());
    }

    // The mask drops the file type bits that st_mode also carries, so the result can be compared
    // directly with a value such as 0600. It follows a symbolic link to its target.
    int mode_of(const std::string& path) {
        struct stat info;
        stat(path.c_str(), &info);
        return info.st_mode & 07777;
    }

    TempDir dir_;
};

TEST_F(Writer, EmptyModelGivesTheElevenDefaultLines) { EXPECT_EQ(saved(), default_file); }

// The names hold a quote and a backslash, so a save that stored its escaped text back in the model
// would double the escapes in the second file.
TEST_F(Writer, WritingTwiceGivesTheSameFile) {
    ServerNode* s = server_new("it's", 0);
    exec::AddTail(model().servers, s);
    user_new(nullptr, s, "u\\", "p'", 3);
    EXPECT_EQ(saved(), saved());
}

// Index files, MIME types and global users come before the mimedefault line, and servers after it.
// Within a server the order is virtual hosts, their paths, then the server's own users, whatever
// order the model was filled in.
TEST_F(Writer, EntriesInFileOrderWithEscapes) {
    index_add("index.html");
    mime_add("a'b", "c\\d");
    user_new(nullptr, nullptr, "o'neil", "back\\slash", 254);
    settings.set_text(GID_MIME_DEFAULT, "text/plain");
    ServerNode* bare = server_new("bare", 8080);
    exec::AddTail(model().servers, bare);
    // Given port 0, this server comes out with 8081, one above the port of the server already in
    // the list. That one is therefore added before this one is made.
    ServerNode* s = server_new("it's", 0);
    exec::AddTail(model().servers, s);
    VHostNode* h = vhost_new("#?", -128);
    server_add_vhost(s, h);
    path_insert_sorted(h, path_new("/q'/", "a\\b'", 0, 1, 254, 255));
    user_new(nullptr, s, "su", "", 65535)->flags = 65535;
    EXPECT_EQ(saved_lists(),
              "indexfile 'index.html'\n"
              "mimetype 'a\\'b' 'c\\\\d'\n"
              "user 'o\\'neil'\nuserpassword 'back\\\\slash'\nuserlevel 254\nuserflags 1\n"
              "mimedefault 'text/plain'\n"
              "# ------------------ bare\n"
              "server 'bare' 8080\n"
              "# ------------------ it's\n"
              "server 'it\\'s' 8081\n"
              "vhost '#?' -128\n"
              "path '/q\\'/' 'a\\\\b\\'' 0 1 254 255\n"
              "user 'su'\nuserpassword ''\nuserlevel 65535\nuserflags 65535\n");
}

// Each setting is moved off its default, so a line that still showed the default would be noticed.
// Zero is a value like any other for the log size, and the checkboxes come out as 1 and 0.
TEST_F(Writer, SettingsAsTheControlsHoldThem) {
    settings.set_text(GID_LOGDIR, "it's");
    settings.set_number(GID_LOGSIZE, 0);
    settings.set_selected(GID_DYN_ACTIVE, true);
    settings.set_selected(GID_DYN_WEBIP, false);
    settings.set_number(GID_DYN_FREQUENCY, 960);
    settings.set_text(GID_DYN_HOST, "h");
    settings.set_text(GID_DYN_USER, "u\\");
    settings.set_text(GID_DYN_PASS, "secret");
    std::string all = saved();
    EXPECT_EQ(all.substr(0, all.find("mimedefault")),
              "# Created with QuillMarshPrefs\n#\nlogdir 'it\\'s'\nlogsize 0\ndyndns_active 1\n"
              "dyndns_webip 0\ndyndns_frequency 960\ndyndns_host 'h'\ndyndns_user 'u\\\\'\n"
              "dyndns_pass 'secret'\n");
}

// A value is looked at several characters at a time: a "'" or a "\\" is
// found in every place of a value of every length up to a few words.
TEST_F(Writer, EveryQuoteAndBackslashIsEscapedWhereverItStands) {
    std::string expected;
    // For length 3, place 1 and a quote, the value x'x must become x\'x. The loops add 462
    // entries, two for each of the 231 pairs of length and place. All share one extension, so the
    // comparison also needs equal extensions to be kept as separate entries in the order they were
    // added.
    for (std::size_t length = 0; length <= 20; ++length) {
        for (std::size_t at = 0; at <= length; ++at) {  // at the length: none
            for (char special : {'\'', '\\'}) {
                std::string value(length, 'x');
                std::string escaped = value;
                // At the length itself nothing is replaced, which covers the values without a
                // special character, including the empty one.
                if (at < length) {
                    value[at] = special;
                    escaped.replace(at, 1, {'\\', special});
                }
                mime_add("e", value.c_str());
                expected += "mimetype 'e' '" + escaped + "'\n";
            }
        }
    }
    std::string lists = saved_lists();
    EXPECT_EQ(lists.substr(0, lists.find("mimedefault")), expected);
}

// A save that fails at any point leaves the previous file as it was and no
// temporary file beside it.
TEST_F(Writer, FailedSaveKeepsThePreviousFile) {
    // Each entry makes a line of 59 bytes, so these alone give 35400 bytes.
    for (int i = 0; i < 600; ++i) {
        mime_add("ext", "type/of-a-size-that-needs-several-buffers");
    }
    std::size_t size = saved().size();
    ASSERT_GT(size, 3u * BUFSIZ) << "the file must take several writes";
    std::string path = dir_.file("keep.prefs");
    write_file(path, "previous\n");
    // The budgets stop the save at its first byte, after one byte, halfway, and one byte short of
    // the end. The last one catches a save that doesn't check its final flush before replacing the
    // old file.
    for (long budget : {0L, 1L, static_cast<long>(size / 2), static_cast<long>(size - 1)}) {
        dos::fail_writes_after(budget);
        EXPECT_EQ(save_prefs(path.c_str()), 0) << budget;
        dos::fail_writes_after(-1);
        EXPECT_EQ(read_file(path), "previous\n") << budget;
        // out.prefs is there from the call of saved() that measured the size; any further name
        // would be a temporary file left behind.
        EXPECT_EQ(directory_listing(dir_.path()), "keep.prefs\nout.prefs\n") << budget;
    }
    dos::fail_writes_after(static_cast<long>(size));
    EXPECT_EQ(save_prefs(path.c_str()), 1) << "a budget of the whole file is enough";
}

// The writer escapes a value as it writes its line, into no memory of its own.
TEST_F(Writer, EscapingTakesNoMemory) {
    std::string path = dir_.file("out.prefs");
    mime_add("it's", "x");
    // The failure is armed only once the path and the entry exist, so that it can hit nothing but
    // the save, and is disarmed before the file is read back.
    exec::fail_allocation(1);
    EXPECT_EQ(save_prefs(path.c_str()), 1);
    exec::fail_allocation(0);
    EXPECT_NE(read_file(path).find("\nmimetype 'it\\'s' 'x'\n"), std::string::npos);
}

TEST_F(Writer, TargetUnderAFileFails) {
    write_file(dir_.file("plain"), "a file, no directory\n");
    EXPECT_EQ(save_prefs(dir_.file("plain/x").c_str()), 0);
    EXPECT_EQ(read_file(dir_.file("plain")), "a file, no directory\n");
}

TEST_F(Writer, MissingDirectoryFails) {
    EXPECT_EQ(save_prefs(dir_.file("no/such/dir/x").c_str()), 0);
}

// A new file gets access for its owner alone, while a replaced one keeps the permissions it had.
// The test sets 0640 by chmod because the mode of a newly made file depends on the umask.
TEST_F(Writer, NewFileIsPrivateAndAReplacedFileKeepsItsMode) {
    std::string fresh = dir_.file("fresh.prefs");
    ASSERT_EQ(save_prefs(fresh.c_str()), 1);
    EXPECT_EQ(mode_of(fresh), 0600);
    std::string shared = dir_.file("shared.prefs");
    write_file(shared, "old\n");
    chmod(shared.c_str(), 0640);
    ASSERT_EQ(save_prefs(shared.c_str()), 1);
    EXPECT_EQ(mode_of(shared), 0640);
    EXPECT_EQ(read_file(shared), default_file);
}

TEST_F(Writer, SymbolicLinkIsWrittenThrough) {
    mkdir(dir_.file("real").c_str(), 0700);
    write_file(dir_.file("real/target.prefs"), "old\n");
    // The link's text is relative, so it is resolved from the directory that holds the link, not
    // from the working directory.
    ASSERT_EQ(symlink("real/target.prefs", dir_.file("link.prefs").c_str()), 0);
    ASSERT_EQ(save_prefs(dir_.file("link.prefs").c_str()), 1);
    struct stat info;
    // lstat looks at the link itself; stat would follow it and report a regular file even where
    // the link had survived.
    lstat(dir_.file("link.prefs").c_str(), &info);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(read_file(dir_.file("real/target.prefs")), default_file);
    EXPECT_EQ(directory_listing(dir_.file("real")), "target.prefs\n");
}

// Neither cfg nor its subdirectories exist beforehand, so saving to a volume makes them, unlike
// saving to a plain path in a missing directory. The lower case envarc: shows that the volume's
// name is matched without regard to case.
TEST_F(Writer, VolumesLieInTheirDirectories) {
    std::string env = dir_.file("cfg/env");
    std::string envarc = dir_.file("cfg/envarc");
    setenv("QUILLMARSH_ENV", env.c_str(), 1);
    setenv("QUILLMARSH_ENVARC", envarc.c_str(), 1);
    settings.set_text(GID_LOGDIR, "in use");
    EXPECT_EQ(save_prefs("ENV:quillmarsh.prefs"), 1);
    settings.set_text(GID_LOGDIR, "permanent");
    EXPECT_EQ(save_prefs("envarc:quillmarsh.prefs"), 1);
    unsetenv("QUILLMARSH_ENV");
    unsetenv("QUILLMARSH_ENVARC");
    EXPECT_NE(read_file(env + "/quillmarsh.prefs").find("logdir 'in use'"), std::string::npos);
    EXPECT_NE(read_file(envarc + "/quillmarsh.prefs").find("logdir 'permanent'"),
              std::string::npos);
}

// A checkbox keeps only whether it is selected, so the number read is not preserved.
TEST_F(Writer, CheckboxReadAsFiveIsWrittenAsOne) {
    std::string path = dir_.file("in.prefs");
    write_file(path, "dyndns_active 5\n");
    ASSERT_EQ(load_prefs(path.c_str()), 1);
    EXPECT_NE(saved().find("dyndns_active 1\n"), std::string::npos);
}

// --- Lines the reader must take whole ---

struct LongLine {
    const char* what;
    void (*arrange)(PlainSettings& settings);
    const char* overlong;  // the report's text; none when the file is written
};

// Four levels of 255 take the most digits, so the line needs 27 bytes besides the two escaped
// values: 6 before the first, 3 between them and 18 after, newline included.
void add_path(const std::string& virtual_path, const std::string& actual_path) {
    ServerNode* server = server_new("web", 80);
    exec::AddTail(model().servers, server);
    VHostNode* host = vhost_new("#?", -128);
    server_add_vhost(server, host);
    path_insert_sorted(host,
                       path_new(virtual_path.c_str(), actual_path.c_str(), 255, 255, 255, 255));
}

// Every value other than the log directory and the paths at its capacity,
// all quotes, so that each doubles when escaped.
void every_other_value_full(PlainSettings& settings) {
    for (GadgetId id : {GID_DYN_HOST, GID_DYN_USER, GID_DYN_PASS, GID_MIME_DEFAULT}) {
        settings.set_text(id, std::string(600, '\'').c_str());
    }
    std::string quotes(200, '\'');
    index_add(quotes.c_str());
    mime_add(quotes.c_str(), quotes.c_str());
    user_new(nullptr, nullptr, quotes.c_str(), quotes.c_str(), 65535);
    ServerNode* server = server_new(quotes.c_str(), 65535);
    exec::AddTail(model().servers, server);
    server_add_vhost(server, vhost_new(quotes.c_str(), -128));
}

// The limit counts escaped bytes and the newline. For the directory, 1550 quotes and a letter give
// 3101 bytes, and the 10 around them make 3111, which fits; 1551 quotes give 3112, which doesn't.
// For a path, 519 quotes and 2046 letters give 1038 + 2046 + 27 = 3111. A newline inside a value
// starts a new line: after it, 1560 quotes, the closing quote and the final newline make 3122.
const LongLine long_lines[] = {
    {"directory_of_3111_bytes",
     [](PlainSettings& s) { s.set_text(GID_LOGDIR, (std::string(1550, '\'') + "d").c_str()); },
     nullptr},
    {"directory_of_3112_bytes",
     [](PlainSettings& s) { s.set_text(GID_LOGDIR, std::string(1551, '\'').c_str()); },
     "Directory (Basic Settings) would make a line of 3112 bytes, longer than the 3111 that a "
     "line can have"},
    {"directory_of_1560_quotes",
     [](PlainSettings& s) { s.set_text(GID_LOGDIR, std::string(1560, '\'').c_str()); },
     "Directory (Basic Settings) would make a line of 3130 bytes, longer than the 3111 that a "
     "line can have"},
    {"longest_path_without_escapes",
     [](PlainSettings&) { add_path(std::string(1023, 'v'), std::string(2047, 'a')); }, nullptr},
    {"path_with_quotes",
     [](PlainSettings&) { add_path(std::string(600, '\''), std::string(2000, 'a')); },
     "Virtual path and Actual Path of the path '''''''''''''''''''''''''''''''''''''''''...' "
     "(virtual host '#?' of the server 'web') would make a line of 3227 bytes, longer than the "
     "3111 that a line can have"},
    {"path_of_3111_bytes",
     [](PlainSettings&) { add_path(std::string(519, '\''), std::string(2046, 'a')); }, nullptr},
    {"path_of_3112_bytes",
     [](PlainSettings&) { add_path("v" + std::string(519, '\''), std::string(2046, 'a')); },
     "Virtual path and Actual Path of the path 'v'''''''''''''''''''''''''''''''''''''''...' "
     "(virtual host '#?' of the server 'web') would make a line of 3112 bytes, longer than the "
     "3111 that a line can have"},
    {"directory_before_a_path",
     [](PlainSettings& s) {
         // The path is too long as well and is added first, but the report names the directory,
         // whose line comes earlier in the file.
         add_path(std::string(600, '\''), std::string(2000, 'a'));
         s.set_text(GID_LOGDIR, std::string(1551, '\'').c_str());
     },
     "Directory (Basic Settings) would make a line of 3112 bytes, longer than the 3111 that a "
     "line can have"},
    {"first_of_two_paths",
     [](PlainSettings&) {
         // The report names the first overlong line, not the longest: the second path would need
         // 3227 bytes.
         add_path("v" + std::string(519, '\''), std::string(2046, 'a'));
         add_path(std::string(600, '\''), std::string(2000, 'a'));
     },
     "Virtual path and Actual Path of the path 'v'''''''''''''''''''''''''''''''''''''''...' "
     "(virtual host '#?' of the server 'web') would make a line of 3112 bytes, longer than the "
     "3111 that a line can have"},
    {"every_other_value_full", every_other_value_full, nullptr},
    {"directory_of_a_newline_and_3122_bytes",
     [](PlainSettings& s) { s.set_text(GID_LOGDIR, ("a\n" + std::string(1560, '\'')).c_str()); },
     "Directory (Basic Settings) would make a line of 3122 bytes, longer than the 3111 that a "
     "line can have"},
};

class WriterLongLine : public Writer, public ::testing::WithParamInterface<LongLine> {};

// A refused save must leave the old file and no temporary one. An accepted file is loaded into a
// fresh model and saved again, and the two files must be equal byte for byte.
TEST_P(WriterLongLine, IsRefusedOrReadsBackTheSame) {
    std::string path = dir_.file("keep.prefs");
    write_file(path, "previous\n");
    GetParam().arrange(settings);
    SaveReport report;
    int result = save_prefs(path.c_str(), &report);
    if (GetParam().overlong != nullptr) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(report.overlong, GetParam().overlong);
        EXPECT_EQ(save_failure_reason(report), GetParam().overlong);
        EXPECT_EQ(read_file(path), "previous\n");
        EXPECT_EQ(directory_listing(dir_.path()), "keep.prefs\n");
        return;
    }
    ASSERT_EQ(result, 1) << report.overlong;
    std::string written = read_file(path);
    // Model and settings both go back to their initial state, so that nothing in the second file
    // can come from the first arrangement instead of from the reader.
    prefs_model_free();
    ASSERT_EQ(prefs_model_new(), 1);
    settings = PlainSettings();
    // The reader must print nothing while it loads, so a complaint about a line fails the test
    // even if the values survive.
    testing::internal::CaptureStdout();
    ASSERT_EQ(load_prefs(path.c_str()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(saved(), written);
}

// The names in the table become parts of test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Values, WriterLongLine, ::testing::ValuesIn(long_lines),
                         [](const auto& info) { return std::string(info.param.what); });

// The same report serves both saves, so the second must replace the error left by the first.
TEST_F(Writer, FailureGivesTheFilesReason) {
    mkdir(dir_.file("dir").c_str(), 0700);
    SaveReport report;
    EXPECT_EQ(save_prefs(dir_.file("dir").c_str(), &report), 0);
    EXPECT_EQ(report.error, EISDIR);
    EXPECT_EQ(save_failure_reason(report), "Is a directory");
    dos::fail_writes_after(0);
    EXPECT_EQ(save_prefs(dir_.file("full").c_str(), &report), 0);
    EXPECT_EQ(report.error, ENOSPC);
}

// A save given the stamp its caller checked writes over that file only:
// another file in its place, one made or one removed since, is left as it
// is.
struct SinceChecked {
    const char* what;
    bool existed;                       // whether the file was there when checked
    void (*after)(const std::string&);  // what happened to it then
    bool written;
};

const SinceChecked since_checked[] = {
    {"unchanged", true, [](const std::string&) {}, true},
    {"rewritten_in_place", true, [](const std::string& f) { write_file(f, "deployed\n"); }, true},
    {"replaced", true,
     [](const std::string& f) {
         // The new file is made while the old one still exists, so the two can't share an inode
         // number, and the rename then puts a different file under the checked name.
         write_file(f + ".new", "deployed\n");
         rename((f + ".new").c_str(), f.c_str());
     },
     false},
    {"removed", true, [](const std::string& f) { unlink(f.c_str()); }, false},
    {"created", false, [](const std::string& f) { write_file(f, "deployed\n"); }, false},
    {"still_none", false, [](const std::string&) {}, true},
};

class SaveSinceChecked : public Writer, public ::testing::WithParamInterface<SinceChecked> {};

TEST_P(SaveSinceChecked, WritesOverTheFileCheckedOnly) {
    std::string path = dir_.file("checked.prefs");
    if (GetParam().existed) {
        write_file(path, "before\n");
    }
    // The stamp must be taken before the change. A path with no file gets a stamp too, which still
    // matches as long as nothing appears there.
    dos::FileStamp checked = dos::stamp_of(path.c_str());
    GetParam().after(path);
    // This is read after the change, because a refused save must keep what the change left, not
    // what the check saw.
    std::string there = file_exists(path) ? read_file(path) : "(none)";
    SaveReport report;
    EXPECT_EQ(save_prefs(path.c_str(), &report, &checked), GetParam().written ? 1 : 0);
    if (GetParam().written) {
        EXPECT_EQ(read_file(path), default_file);
    } else {
        EXPECT_EQ(report.error, dos::ERROR_NOT_AS_CHECKED);
        EXPECT_EQ(file_exists(path) ? read_file(path) : "(none)", there);
        EXPECT_EQ(directory_listing(dir_.path()), file_exists(path) ? "checked.prefs\n" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveSinceChecked, ::testing::ValuesIn(since_checked),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
