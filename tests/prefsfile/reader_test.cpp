#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "describe_model.h"
#include "files.h"
#include "model_fixture.h"
#include "platform/dos/dos.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/parse.h"

namespace {

struct ReadResult {
    int result;
    std::string messages;
    std::string model;
};

class Reader : public ModelTest {
protected:
    // Reads `contents` as a file and describes what came of it, with the
    // file's name in the messages replaced by FILE.
    ReadResult read(const std::string& contents, LoadReport* report = nullptr,
                    ReadMode mode = READ_AS_EDITOR) {
        std::string path = dir_.file("test.prefs");
        write_file(path, contents);
        testing::internal::CaptureStdout();
        int result = load_prefs(path.c_str(), report, mode);
        std::string messages = testing::internal::GetCapturedStdout();
        for (std::size_t at; (at = messages.find(path)) != std::string::npos;) {
            messages.replace(at, path.size(), "FILE");
        }
        return {result, messages, describe_model(settings)};
    }

    // The same into an empty model.
    ReadResult read_afresh(const std::string& contents, LoadReport* report = nullptr,
                           ReadMode mode = READ_AS_EDITOR) {
        prefs_model_free();
        EXPECT_EQ(prefs_model_new(), 1);
        return read(contents, report, mode);
    }

    TempDir dir_;
};

// A case file: a description, then "=== file", "=== messages" and
// "=== model" sections.
struct Case {
    std::string file, messages, model;
};

// Cuts the text at the first occurrence of each heading, so a file section must not itself hold a
// line that ends in one of the later headings. The added 9, 13 and 10 are the lengths of the
// headings with their newlines. Whatever stands before "=== file" is dropped, and the newline
// before a heading belongs to the section above it.
Case parse_case(const std::string& text) {
    std::size_t file = text.find("=== file\n") + 9;
    std::size_t messages = text.find("=== messages\n");
    std::size_t model = text.find("=== model\n");
    return {text.substr(file, messages - file), text.substr(messages + 13, model - messages - 13),
            text.substr(model + 10)};
}

class ReaderCase : public Reader, public ::testing::WithParamInterface<std::string> {};

TEST_P(ReaderCase, GivesItsMessagesAndModel) {
    Case c = parse_case(read_file(std::string(READER_CASES) + "/" + GetParam() + ".case"));
    ReadResult got = read(c.file);
    // A result of 1 is expected from the case files even where messages are printed: a rejected
    // line does not fail the load.
    EXPECT_EQ(got.result, 1);
    EXPECT_EQ(got.messages, c.messages);
    EXPECT_EQ(got.model, c.model);
}

// Called while the tests are registered, so the directory must exist before the first test runs.
// An entry counts whatever its extension, and its stem is later opened with ".case" added.
std::vector<std::string> case_names() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(READER_CASES)) {
        names.push_back(entry.path().stem().string());
    }
    // A directory iterator gives no fixed order; sorting keeps the order of the tests stable.
    std::sort(names.begin(), names.end());
    return names;
}

// The stem becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there and refuses duplicates, so case files have to be named accordingly.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderCase, ::testing::ValuesIn(case_names()),
                         [](const auto& info) { return info.param; });

TEST_F(Reader, MissingFileChangesNothing) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_prefs(dir_.file("absent").c_str()), 0);
    EXPECT_EQ(load_prefs(dir_.path().c_str()), 0) << "a directory is no file";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(views.events.size(), 0u);
    EXPECT_EQ(describe_model(settings), "");
}

// What cannot be opened changes nothing and says why; a read that fails
// keeps what was read before it and says so too.
TEST_F(Reader, FailuresGiveTheirReason) {
    // No process writes to this pipe, so an ordinary blocking open for reading would hang the
    // test. The expected outcome is a refusal with ERROR_NOT_A_FILE.
    mkfifo(dir_.file("fifo").c_str(), 0600);
    // Result 0 goes with what could not be opened as a file. /proc/self/mem opens, hence 1, but
    // reading at offset 0 fails with EIO because nothing is mapped at address 0.
    const struct {
        std::string name;
        int result;
        int error;
    } cases[] = {
        {dir_.file("absent"), 0, ENOENT},
        {dir_.path(), 0, EISDIR},
        {dir_.file("fifo"), 0, dos::ERROR_NOT_A_FILE},
        {"/proc/self/mem", 1, EIO},
    };
    for (const auto& c : cases) {
        LoadReport report;
        // A value that no case expects, so that a report left untouched by load_prefs shows up as
        // 99 instead of 0.
        report.lines = 99;
        EXPECT_EQ(load_prefs(c.name.c_str(), &report), c.result) << c.name;
        EXPECT_EQ(report.error, c.error) << c.name;
        EXPECT_EQ(report.lines, 0) << c.name;
        EXPECT_EQ(describe_model(settings), "") << c.name;
    }
    LoadReport report;
    read("logdir 'a'\n", &report);
    EXPECT_EQ(report.error, 0) << "the end of a file is no error";
}

// A read that fails inside a line fails the file: the line it cut gives no
// message, and no line after it is read, whatever the later reads give.
TEST_F(Reader, ReadFailingInsideALineFailsTheFile) {
    std::string contents = "logdir 'a'\n";
    // The first line is 11 characters, so the cut is at offset 15, after "inde" of the second
    // line. The first line has been applied by then, while the complete third line must not be.
    long cut = static_cast<long>(contents.size()) + 4;
    contents += "indexfile 'index.html'\nlogdir 'b'\n";
    dos::fail_read_at(cut);
    LoadReport report;
    ReadResult got = read(contents, &report);
    // The failure point is set through a free function and not held by the fixture, so it is
    // lifted before the checks; left in place, it could reach later reads.
    dos::fail_read_at(-1);
    EXPECT_EQ(report.error, EIO);
    EXPECT_EQ(got.messages, "");
    EXPECT_EQ(got.model, "setting logdir 'a'\n");
}

TEST_F(Reader, DetachesTheServerListWhileReading) {
    read("server 's' 1\n");
    // The whole sequence is compared, so an extra or reordered event fails too. View 9 is detached
    // and attached again; view 36 is detached without a matching attach.
    std::vector<std::string> expected = {"detach 9", "detach 36", "attach 9"};
    EXPECT_EQ(views.events, expected);
    EXPECT_EQ(views.attached[GID_SERVER_LIST], model().servers);
}

TEST_F(Reader, LastLineWithoutNewline) {
    // Both lines set the same keyword and the later one wins, so 'end' shows that the unfinished
    // last line was applied.
    EXPECT_EQ(read("logdir 'a'\nlogdir 'end'").model, "setting logdir 'end'\n");
}

// A line longer than 3111 characters comes in pieces, each a line of its own.
TEST_F(Reader, OverlongLinesArePieces) {
    std::string filler(3103, 'x');
    std::string contents = "logdir 'a" + filler + "'\n";  // the quote closes past the first piece
    contents += "# " + std::string(3109, '#') + "logdir 'b'\n";
    contents += "logdir 'c'\n";
    LoadReport report;
    ReadResult got = read(contents, &report);
    EXPECT_EQ(got.messages, "Missing quote in 'FILE', line 1\n");
    EXPECT_EQ(report.lines, 5);
    EXPECT_EQ(report.rejected, 1);
    EXPECT_EQ(got.model, "setting logdir 'c'\n");
}

// Where a line is cut: 3111 characters make one line, newline included;
// one more makes two. An escape at the end of a piece escapes its end. Each
// case is read as the file's first line, which the first read of the file
// brings, and behind a blank line, where it lies whole in what was read.
TEST_F(Reader, PiecesEndAt3111Characters) {
    const struct {
        const char* what;
        std::string contents;
        long lines;
        const char* messages;
    } cases[] = {
        {"3110 characters and the newline", "# " + std::string(3108, 'x') + "\n", 1, ""},
        {"3111 characters and the newline", "# " + std::string(3109, 'x') + "\n", 2, ""},
        {"3111 characters without a newline", "# " + std::string(3109, 'x'), 1, ""},
        {"3114 characters and the newline", "# " + std::string(3112, 'x') + "\n", 2, ""},
        {"a quote at the last character", "logdir '" + std::string(3101, 'x') + "'\n", 1, ""},
        {"a quote just past the piece", "logdir '" + std::string(3103, 'x') + "'\n", 2,
         "Missing quote in 'FILE', line 1\n"},
        {"an escape at the last character", "logdir '" + std::string(3102, 'x') + "\\'\n", 2,
         "Missing quote in 'FILE', line 1\n"},
    };
    for (const auto& c : cases) {
        LoadReport report;
        ReadResult got = read(c.contents, &report);
        EXPECT_EQ(report.lines, c.lines) << c.what;
        EXPECT_EQ(got.messages, c.messages) << c.what;
        got = read("\n" + c.contents, &report);
        EXPECT_EQ(report.lines, c.lines + 1) << c.what << ", behind a line";
        std::string messages = c.messages;
        if (std::size_t at = messages.find("line 1"); at != std::string::npos) {
            messages.replace(at, 6, "line 2");
        }
        EXPECT_EQ(got.messages, messages) << c.what << ", behind a line";
    }
}

// The file comes in blocks of 64 KiB: lines that run across the end of a
// block are read whole, wherever in them the block ends.
TEST_F(Reader, LinesAcrossTheFilesBlocks) {
    std::string contents;
    std::vector<std::string> names;
    // Adds users until the text reaches three blocks, 196608 bytes. The suffix of 0 to 12 letters
    // varies the line length, so that the block ends do not fall at the same place in a line. The
    // number in a name keeps the names distinct, which lets a lost or swapped line be found.
    for (int i = 0; contents.size() < 3 * 65536; ++i) {
        names.push_back("user" + std::to_string(i) +
                        std::string(static_cast<std::size_t>(i % 13), 'u'));
        contents += "user '" + names.back() + "'\n";
    }
    LoadReport report;
    EXPECT_EQ(read(contents, &report).messages, "");
    EXPECT_EQ(report.lines, static_cast<long>(names.size()));
    std::size_t i = 0;
    for (const UserNode* user : exec::entries<UserNode>(model().global_users)) {
        // Stops before names[i] would be read out of range if the model holds more users than were
        // written.
        ASSERT_LT(i, names.size());
        EXPECT_EQ(user->name.c_str(), names[i]) << i;
        ++i;
    }
    EXPECT_EQ(i, names.size());
}

// A path line across the file's first two blocks is copied to the start of
// the reader's own buffer; its levels are not read once a value before them
// was rejected, nor is a byte before the line.
TEST_F(Reader, PathRejectedAcrossTheFilesBlocks) {
    std::string contents = "server 's' 1\nvhost 'h' 0\n";
    long line = 3;
    // Comments that end 10 bytes before the first block does.
    for (; contents.size() < 65536 - 10 - 200; ++line) {
        contents += "# " + std::string(97, 'c') + "\n";
    }
    contents += "#" + std::string(65536 - 10 - contents.size() - 2, 'c') + "\n";
    ++line;
    for (const char* path : {"path '/' x 1 2 3 4\n", "path '/' 'a\n"}) {
        std::string file = contents + path;
        ASSERT_LT(file.size() - std::string(path).size(), 65536U);
        ASSERT_GT(file.size(), 65536U);
        ReadResult got = read(file);
        std::string message = path[9] == 'x' ? "Syntax error" : "Missing quote";
        EXPECT_EQ(got.messages, message + " in 'FILE', line " + std::to_string(line) + "\n")
            << path;
    }
}

// A quoted value is searched sixteen bytes at a time for the quote, the
// backslash or the end that stops its plain characters, and the two values
// of a path line 64 bytes at a time. Each row is read with runs of 0 to 70
// characters in front of what it tests, so that this falls at every place
// of the first searches, inside and past the 64 bytes: in a line that lies
// whole in what was read, in one that is copied because the file comes in
// short reads that end anywhere in it, and as the file's last line with no
// newline behind it.
TEST_F(Reader, QuotedValuesEndWhereverTheSearchMeetsIt) {
    const std::string head = "server 's' 80\nvhost 'h' 0\n";
    const std::string model_head = "server 's' 80\n vhost 'h' 0\n";
    const struct {
        const char* what;
        std::string (*line)(const std::string& run);
        std::string (*model)(const std::string& run);
        const char* message;  // the message's first words, for a line rejected
    } cases[] = {
        {"two plain values",
         [](const std::string& r) { return "path '" + r + "' 'a" + r + "' 1 2 3 4"; },
         [](const std::string& r) { return "  path '" + r + "' 'a" + r + "' 1 2 3 4\n"; }, nullptr},
        {"an escaped quote in the first value",
         [](const std::string& r) { return "path '" + r + "\\'q' 'a" + r + "' 1 2 3 4"; },
         [](const std::string& r) { return "  path '" + r + "'q' 'a" + r + "' 1 2 3 4\n"; },
         nullptr},
        {"an escaped backslash in the second value",
         [](const std::string& r) { return "path '/' '" + r + "\\\\b" + r + "' 1 2 3 4"; },
         [](const std::string& r) { return "  path '/' '" + r + "\\b" + r + "' 1 2 3 4\n"; },
         nullptr},
        {"an extension cut at fifteen characters, a type at 63",
         [](const std::string& r) { return "mimetype '" + r + "e' '" + r + "t'"; },
         [](const std::string& r) {
             return "mime '" + (r + "e").substr(0, 15) + "' '" + (r + "t").substr(0, 63) + "'\n";
         },
         nullptr},
        {"no closing quote", [](const std::string& r) { return "path '/' '" + r; },
         [](const std::string&) { return std::string(); }, "Missing quote"},
        {"a backslash at the end", [](const std::string& r) { return "path '" + r + "\\"; },
         [](const std::string&) { return std::string(); }, "Missing quote"},
        {"a NUL byte in a value",
         [](const std::string& r) { return "path '" + r + std::string(1, '\0') + "' '/' 1 2 3 4"; },
         [](const std::string&) { return std::string(); }, "Missing quote"},
        {"a NUL byte in the second value",
         [](const std::string& r) { return "path '/' '" + r + std::string(1, '\0') + "' 1 2 3 4"; },
         [](const std::string&) { return std::string(); }, "Missing quote"},
        {"two blanks between the values",
         [](const std::string& r) { return "path '" + r + "'  'a" + r + "' 1 2 3 4"; },
         [](const std::string& r) { return "  path '" + r + "' 'a" + r + "' 1 2 3 4\n"; }, nullptr},
        {"a tab between the values",
         [](const std::string& r) { return "path '" + r + "'\t'a' 1 2 3 4"; },
         [](const std::string& r) { return "  path '" + r + "' 'a' 1 2 3 4\n"; }, nullptr},
        {"no blank between the values",
         [](const std::string& r) { return "path '" + r + "''a' 1 2 3 4"; },
         [](const std::string& r) { return "  path '" + r + "' 'a' 1 2 3 4\n"; }, nullptr},
        {"a user's name and password, cut at 63 characters",
         [](const std::string& r) { return "user '" + r + "u'\nuserpassword '" + r + "p'"; },
         [](const std::string& r) {
             return " user '" + (r + "u").substr(0, 63) + "' '" + (r + "p").substr(0, 63) +
                    "' 0 1\n";
         },
         nullptr},
        {"two blanks before a value", [](const std::string& r) { return "user  '" + r + "'"; },
         [](const std::string& r) { return " user '" + r.substr(0, 63) + "' '' 0 1\n"; }, nullptr},
        {"a tab before a value", [](const std::string& r) { return "user\t'" + r + "'"; },
         [](const std::string& r) { return " user '" + r.substr(0, 63) + "' '' 0 1\n"; }, nullptr},
        {"an escaped quote in a single value",
         [](const std::string& r) { return "user '" + r + "\\'s'"; },
         [](const std::string& r) { return " user '" + (r + "'s").substr(0, 63) + "' '' 0 1\n"; },
         nullptr},
        {"a NUL byte in a single value",
         [](const std::string& r) { return "user '" + r + std::string(1, '\0') + "'"; },
         [](const std::string&) { return std::string(); }, "Missing quote"},
        {"a character between the values",
         [](const std::string& r) { return "path '" + r + "'x'a' 1 2 3 4"; },
         [](const std::string&) { return std::string(); }, "Syntax error"},
        {"no closing quote before a line with quotes",
         [](const std::string& r) { return "path '/' '" + r + "\npath 'b' 'c' 1 2 3 4"; },
         [](const std::string&) { return std::string("  path 'b' 'c' 1 2 3 4\n"); },
         "Missing quote"},
    };
    for (const auto& c : cases) {
        for (std::size_t length = 0; length <= 70; ++length) {
            std::string run(length, 'x');
            std::string line = c.line(run);
            std::string model = c.model(run);
            bool mime = model.rfind("mime", 0) == 0;
            std::string expected = mime ? model + model_head : model_head + model;
            std::string messages =
                c.message != nullptr ? std::string(c.message) + " in 'FILE', line 3\n" : "";
            std::string what = std::string(c.what) + " behind " + std::to_string(length);
            for (std::size_t limit : {0, 1, 7, 16, 17}) {
                dos::limit_reads(limit);
                ReadResult got = read_afresh(head + line + "\n");
                EXPECT_EQ(got.messages, messages) << what << ", reads of " << limit;
                EXPECT_EQ(got.model, expected) << what << ", reads of " << limit;
            }
            dos::limit_reads(0);
            ReadResult got = read_afresh(head + line);
            EXPECT_EQ(got.messages, messages) << what << ", the last line";
            EXPECT_EQ(got.model, expected) << what << ", the last line";
        }
    }
}

// A strict read searches each line for its newline and NUL bytes at once,
// so many bytes at a time: a NUL byte at each place around the ends of
// those steps, in a line that a search starts at or that follows another
// in the file's buffer, is found in its line alone.
TEST_F(Reader, StrictReadFindsANulByteWhereverItLies) {
    const struct {
        const char* what;
        std::string before;  // the lines before the one with the NUL byte
    } cases[] = {
        {"the first line", ""},
        {"a line after a short one", "logsize 5\n"},
        {"a line after a long one", "# " + std::string(40, 'c') + "\n"},
    };
    for (const auto& c : cases) {
        long line_number =
            1 + static_cast<long>(std::count(c.before.begin(), c.before.end(), '\n'));
        for (std::size_t at = 0; at <= 70; ++at) {
            std::string line = "# " + std::string(70, 'c');
            line[at] = '\0';
            std::string what = std::string(c.what) + ", NUL byte at " + std::to_string(at);
            std::string expected = "NUL byte in 'FILE', line " + std::to_string(line_number) + "\n";
            LoadReport report;
            ReadResult got = read_afresh(c.before + line + "\nlogsiz 1\n", &report, READ_STRICT);
            EXPECT_EQ(got.messages, expected + "Unknown keyword in 'FILE', line " +
                                        std::to_string(line_number + 1) + "\n")
                << what;
            EXPECT_EQ(report.rejected, 2) << what;
            got = read_afresh(c.before + line, &report, READ_STRICT);
            EXPECT_EQ(got.messages, expected) << what << ", the last line";
            EXPECT_EQ(report.rejected, 1) << what << ", the last line";
        }
    }
}

TEST_F(Reader, LongestWrittenPathLineFitsWhole) {
    std::string virtual_path(1023, 'v');
    std::string actual_path(2047, 'a');
    ReadResult got = read("server 's' 1\nvhost 'h' 0\npath '" + virtual_path + "' '" + actual_path +
                          "' 255 255 255 255\n");
    EXPECT_EQ(got.messages, "");
    PathNode* path = exec::first<PathNode>(
        exec::first<VHostNode>(exec::first<ServerNode>(model().servers)->vhosts())->paths());
    EXPECT_EQ(path->virtual_path.c_str(), virtual_path);
    EXPECT_EQ(path->actual_path.c_str(), actual_path);
}

TEST_F(Reader, DynDnsTextsTakeWhatTheirControlsHold) {
    // Both texts are longer than what is kept: 600 characters are cut to 511, and 300 to 255.
    std::string host(600, 'h');
    std::string user(300, 'u');
    read("dyndns_host '" + host + "'\ndyndns_user '" + user + "'\ndyndns_pass '" + user + "'\n");
    EXPECT_EQ(std::string(settings.text(GID_DYN_HOST)), host.substr(0, 511));
    EXPECT_EQ(std::string(settings.text(GID_DYN_USER)), user.substr(0, 255));
    EXPECT_EQ(std::string(settings.text(GID_DYN_PASS)), user.substr(0, 255));
}

TEST_F(Reader, DynDnsGroupsFollowTheActiveLine) {
    read("dyndns_active 1\n");
    EXPECT_FALSE(settings.group_disabled(GID_DYN_BASIC_GROUP));
    EXPECT_FALSE(settings.group_disabled(GID_DYN_ACCOUNT_GROUP));
    // The second load runs on the settings the first one left, so it must disable groups that were
    // just enabled.
    read("dyndns_active 0\n");
    EXPECT_TRUE(settings.group_disabled(GID_DYN_BASIC_GROUP));
    EXPECT_TRUE(settings.group_disabled(GID_DYN_ACCOUNT_GROUP));
}

TEST_F(Reader, PasswordColumnFollowsThePasswordLine) {
    read("user 'u'\nuserpassword 'four'\n");
    UserNode* user = exec::first<UserNode>(model().global_users);
    // The column shows one asterisk for each of the four characters and not the password.
    EXPECT_STREQ(intuition::row_text(user, 1), "****");
}

// The number expected back is the index of the first character not consumed: for " -5\n" the
// blank, sign and digit take 0 to 2, so it is 3. 2147483648 is one past the largest 32-bit value
// and wraps to INT32_MIN, with its 10 digits still consumed.
TEST(ParseNumber, TakesSignAndStopsAtTheFirstOtherCharacter) {
    const struct {
        const char* line;
        std::int32_t value;
        int end;
    } cases[] = {
        {" -5\n", -5, 3}, {"12abc", 12, 2}, {"\t007", 7, 4}, {"2147483648", INT32_MIN, 10},
        {"-0", 0, 2},
    };
    for (const auto& c : cases) {
        // Starts at 1, which no case expects, so that a value that was not stored is noticed.
        std::int32_t value = 1;
        EXPECT_EQ(parse_number(c.line, 0, LinePlace{"f", 1}, &value), c.end) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
}

}  // namespace
