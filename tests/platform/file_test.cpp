// The file services: what may be read and replaced, the reasons they give,
// and where the volumes lie.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files.h"
#include "platform/dos/dos.h"
#include "platform/dos/read_line.h"
#include "platform/dos/stamp.h"
#include "platform/dos/volumes.h"

namespace {

using Make = void (*)(const std::string& path);

// ASSERT_EQ leaves the function it stands in with a bare return, so a maker has to return void,
// which is the shape that Make fixes.
void make_fifo(const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }
void make_directory(const std::string& path) { ASSERT_EQ(mkdir(path.c_str(), 0700), 0); }
// The target links to target.other and that links back to the target, so following either never
// ends and the system gives ELOOP. A link may name what does not exist yet, so the first can be
// made before the second.
void make_loop(const std::string& path) {
    ASSERT_EQ(symlink((path + ".other").c_str(), path.c_str()), 0);
    ASSERT_EQ(symlink(path.c_str(), (path + ".other").c_str()), 0);
}
// Binding makes the socket's name in the directory, and closing the descriptor does not take it
// away, so the target is still there for the test.
void make_socket(const std::string& path) {
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    // The size must be strictly less than the array's, because strcpy writes a NUL byte after the
    // path.
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, path.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(s);
}
// A device of its own in the test's directory (the null device's numbers),
// never the system's /dev/null.
void make_device(const std::string& path) {
    // The skip returns from this function only. SetUp goes on after it and has to ask IsSkipped
    // itself.
    if (mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0) {
        GTEST_SKIP() << "making a device needs root";
    }
}
// Making the link needs no root, unlike make_device. The device shows only when the link is
// followed, so a check of the link alone would not find it.
void make_link_to_zero(const std::string& path) {
    ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
}
// The FIFO lies beside the target under its own name, so the directory holds two entries before
// the test opens anything.
void make_link_to_fifo(const std::string& path) {
    make_fifo(path + ".fifo");
    ASSERT_EQ(symlink((path + ".fifo").c_str(), path.c_str()), 0);
}
// Leaves the target absent, for the case where writing has to create it.
void make_nothing(const std::string&) {}

struct Refused {
    const char* what;
    Make make;
    int error;  // for reading as for replacing: nothing but a regular file is opened
};

// A directory and a loop of links keep the system's own errno; the other kinds give
// ERROR_NOT_A_FILE, whether the target is one itself or a link leads to it.
const Refused refused[] = {
    {"fifo", make_fifo, dos::ERROR_NOT_A_FILE},
    {"socket", make_socket, dos::ERROR_NOT_A_FILE},
    {"device", make_device, dos::ERROR_NOT_A_FILE},
    {"directory", make_directory, EISDIR},
    {"looping_links", make_loop, ELOOP},
    {"link_to_a_fifo", make_link_to_fifo, dos::ERROR_NOT_A_FILE},
    {"link_to_dev_zero", make_link_to_zero, dos::ERROR_NOT_A_FILE},
};

// Uses lstat, so a link counts as a link whatever it leads to, and a loop can be looked at too.
// The result is the type bits in decimal: a link's octal 0120000 gives "40960". A link replaced by
// a regular file would therefore show as another kind.
std::string kind_of(const std::string& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        return "none";
    }
    return std::to_string(info.st_mode & S_IFMT);
}

// Makes one kind of target in a fresh directory and notes how things stand before Open is called,
// so that a test can tell whether a refused Open left a trace.
class RefusedTarget : public ::testing::TestWithParam<Refused> {
protected:
    void SetUp() override {
        GetParam().make(target_);
        // A skipped maker made no target, so there is nothing to note.
        if (IsSkipped()) {
            return;
        }
        // Both notes are taken after the target is made and before the test opens it; taken later,
        // they would already hold what Open did.
        kind_ = kind_of(target_);
        listing_ = directory_listing(dir_.path());
    }

    TempDir dir_;
    // This initializer calls dir_.file, so dir_ must stay declared above it: members are
    // initialized in the order of their declaration.
    std::string target_ = dir_.file("target");
    std::string kind_;
    std::string listing_;
};

// A null result alone would not show that the target was left as it was. The kind and the listing
// are compared with SetUp's notes, so a replaced target or a temporary file left behind fails the
// test as well.
TEST_P(RefusedTarget, IsNotReplaced) {
    EXPECT_EQ(dos::Open(target_.c_str(), dos::MODE_NEWFILE), nullptr);
    EXPECT_EQ(dos::IoErr(), GetParam().error) << dos::error_text(dos::IoErr());
    EXPECT_EQ(kind_of(target_), kind_);
    EXPECT_EQ(directory_listing(dir_.path()), listing_) << "no file made beside it";
}

TEST_P(RefusedTarget, IsNotRead) {
    // A FIFO opened for reading waits for a writer, and here none comes. SIGALRM at its default
    // action then ends the process instead of letting the run hang.
    alarm(5);  // opening must not block
    EXPECT_EQ(dos::Open(target_.c_str(), dos::MODE_OLDFILE), nullptr);
    // Cancels the alarm still pending, which would otherwise end the process during a later test.
    alarm(0);
    EXPECT_EQ(dos::IoErr(), GetParam().error) << dos::error_text(dos::IoErr());
}

// The text in what becomes part of the test's name, so it has to be unique in the table and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, RefusedTarget, ::testing::ValuesIn(refused),
                         [](const auto& info) { return std::string(info.param.what); });

struct Accepted {
    const char* what;
    Make make;
    // A suffix put after the target's path: "" means the target itself, ".real" the file that the
    // link leads to.
    const char* written;  // where the contents land, beside the target
};

void make_regular(const std::string& path) { write_file(path, "old\n"); }
void make_link_to_regular(const std::string& path) {
    write_file(path + ".real", "old\n");
    ASSERT_EQ(symlink((path + ".real").c_str(), path.c_str()), 0);
}
// The link exists but its end does not, so writing has to create target.real.
void make_dangling_link(const std::string& path) {
    ASSERT_EQ(symlink((path + ".real").c_str(), path.c_str()), 0);
}
void make_relative_link(const std::string& path) {
    write_file(path + ".real", "old\n");
    // Keeps what follows the last slash: "/tmp/d/target" gives "target", and the link then reads
    // "target.real". The system looks for that in the link's own directory, not in the current
    // one.
    std::string name = path.substr(path.rfind('/') + 1);
    ASSERT_EQ(symlink((name + ".real").c_str(), path.c_str()), 0);
}

const Accepted accepted[] = {
    {"regular_file", make_regular, ""},
    {"nothing_yet", make_nothing, ""},
    {"link_to_a_regular_file", make_link_to_regular, ".real"},
    {"dangling_link", make_dangling_link, ".real"},
    {"relative_link", make_relative_link, ".real"},
};

class AcceptedTarget : public ::testing::TestWithParam<Accepted> {};

// The contents are looked for at the end of the link. If Open put a new file in the link's place,
// target.real would still hold "old", or would be absent for the dangling link, and the test would
// fail.
TEST_P(AcceptedTarget, IsWrittenAtTheEndOfItsChain) {
    TempDir dir;
    std::string target = dir.file("target");
    GetParam().make(target);
    dos::File* file = dos::Open(target.c_str(), dos::MODE_NEWFILE);
    ASSERT_NE(file, nullptr) << dos::error_text(dos::IoErr());
    dos::FPrintf(file, "new %ld\n", 1L);
    // Close reports whether the whole write succeeded, 1 here and 0 in FailedWriteGivesItsReason,
    // so the file is read back only after it.
    EXPECT_EQ(dos::Close(file), 1);
    EXPECT_EQ(read_file(target + GetParam().written), "new 1\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, AcceptedTarget, ::testing::ValuesIn(accepted),
                         [](const auto& info) { return std::string(info.param.what); });

// FGets keeps the newline, and a last line without one still counts as a line. After that it
// returns null with IoErr at 0, which is how a caller tells the end from a failed read.
TEST(FileRead, EndOfFileIsNoError) {
    TempDir dir;
    write_file(dir.file("f"), "one\ntwo");
    dos::File* file = dos::Open(dir.file("f").c_str(), dos::MODE_OLDFILE);
    ASSERT_NE(file, nullptr);
    char line[16];
    EXPECT_STREQ(dos::FGets(file, line, sizeof line), "one\n");
    EXPECT_STREQ(dos::FGets(file, line, sizeof line), "two");
    EXPECT_EQ(dos::FGets(file, line, sizeof line), nullptr);
    EXPECT_EQ(dos::IoErr(), 0);
    dos::Close(file);
}

// A regular file whose reading fails: the memory of this process at address 0.
TEST(FileRead, ReadErrorIsAnError) {
    dos::File* file = dos::Open("/proc/self/mem", dos::MODE_OLDFILE);
    ASSERT_NE(file, nullptr) << dos::error_text(dos::IoErr());
    char line[16];
    // The same null as at the end of a file; only IoErr tells the two apart.
    EXPECT_EQ(dos::FGets(file, line, sizeof line), nullptr);
    EXPECT_EQ(dos::IoErr(), EIO);
    dos::Close(file);
}

// Reads that come back short, or fail once, wherever they fall: every line
// before the failure whole, none after it, and the error stays.
TEST(FileRead, ShortAndFailedReads) {
    // Fourteen bytes, with lines starting at bytes 0, 4 and 8. The failing offsets below refer to
    // these: 4 is the start of "two", 5 lies after its "t", and 14 is the end, where all three
    // lines have been given before the error shows.
    const std::string contents = "one\ntwo\nthree\n";
    const struct {
        const char* what;
        // The most bytes that one read returns; 0 sets no limit.
        std::size_t limit;
        // The offset in the file at which reading fails; -1 for no failure. With a limit of 3 and
        // a failure at 6, two reads bring "one" and "\ntw", then the third fails, and the "tw"
        // already read is not given out as a line.
        long fail_at;
        const char* lines;
        int error;
    } cases[] = {
        {"whole reads", 0, -1, "one\ntwo\nthree\n", 0},
        {"one byte a read", 1, -1, "one\ntwo\nthree\n", 0},
        {"three bytes a read", 3, -1, "one\ntwo\nthree\n", 0},
        {"the first read fails", 0, 0, "", EIO},
        {"a read at a line's start fails", 0, 4, "one\n", EIO},
        {"a read inside a line fails", 0, 5, "one\n", EIO},
        {"a short read then a failure inside a line", 3, 6, "one\n", EIO},
        {"the read at the end fails", 0, 14, "one\ntwo\nthree\n", EIO},
    };
    TempDir dir;
    write_file(dir.file("f"), contents);
    for (const auto& c : cases) {
        // These settings belong to no one file, so they are set before each Open and hold until
        // they are changed.
        dos::limit_reads(c.limit);
        dos::fail_read_at(c.fail_at);
        dos::File* file = dos::Open(dir.file("f").c_str(), dos::MODE_OLDFILE);
        ASSERT_NE(file, nullptr) << c.what;
        std::string lines;
        char line[16];
        while (dos::FGets(file, line, sizeof line) != nullptr) {
            lines += line;
        }
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(dos::IoErr(), c.error) << c.what;
        EXPECT_EQ(dos::FGets(file, line, sizeof line), nullptr) << c.what << ": it stays failed";
        EXPECT_EQ(dos::IoErr(), c.error) << c.what;
        dos::Close(file);
    }
    // Puts reading back to normal, or the last case's failure would carry over into the tests that
    // follow.
    dos::limit_reads(0);
    dos::fail_read_at(-1);
}

// ReadLine gives the lines that FGets would, each with its length, a NUL
// byte within it included, whether it lies whole in the file's buffer or
// is copied; a line changed where it lies leaves the lines after it whole.
TEST(FileRead, ReadLineLendsEachLine) {
    using Lines = std::vector<std::string>;
    // The length is given because a string built from the literal alone would end at the NUL byte
    // and hold just "nul". The nine bytes include the NUL and the newline.
    const std::string nul_line("nul\0byte\n", 9);
    const struct {
        const char* what;
        std::string contents;
        std::size_t limit;
        // A piece holds at most size - 1 bytes, as with FGets, and the rest comes with the next
        // call. At size 16 the 26 letters come as 15 and then 11 with the newline; at size 12,
        // thirteen b's come as 11 and then "bb\n".
        int size;  // of the buffer given
        Lines lines;
    } cases[] = {
        {"lines in one block", "one\ntwo\n\nthree\n", 0, 16, {"one\n", "two\n", "\n", "three\n"}},
        {"a last line without a newline", "one\ntwo", 0, 16, {"one\n", "two"}},
        {"a NUL byte", "a\n" + nul_line + "b\n", 0, 16, {"a\n", nul_line, "b\n"}},
        {"a NUL byte across short reads",
         "a\n" + nul_line + "b\n",
         4,
         16,
         {"a\n", nul_line, "b\n"}},
        {"lines across short reads", "one\ntwo\nthree\n", 3, 16, {"one\n", "two\n", "three\n"}},
        {"a line longer than the buffer",
         "abcdefghijklmnopqrstuvwxyz\nend\n",
         0,
         16,
         {"abcdefghijklmno", "pqrstuvwxyz\n", "end\n"}},
        {"a line in the buffer one longer than the buffer given",
         "a\n" + std::string(15, 'b') + "\nc\n",
         0,
         16,
         {"a\n", std::string(15, 'b'), "\n", "c\n"}},
        {"carriage returns", "one\r\ntwo\r", 0, 16, {"one\r\n", "two\r"}},
        {"a line whose newline comes a few bytes past the buffer given",
         "a\n" + std::string(13, 'b') + "\nc\n",
         0,
         12,
         {"a\n", std::string(11, 'b'), "bb\n", "c\n"}},
    };
    TempDir dir;
    for (const auto& c : cases) {
        write_file(dir.file("f"), c.contents);
        dos::limit_reads(c.limit);
        dos::File* file = dos::Open(dir.file("f").c_str(), dos::MODE_OLDFILE);
        ASSERT_NE(file, nullptr) << c.what;
        // ReadLine is told c.size, while the array has READ_SLACK bytes beyond the largest size
        // used. A caller has to provide that room in addition to the size it passes.
        char buffer[16 + dos::READ_SLACK] = {};
        // Stops a new case with a larger size from letting ReadLine run past the array.
        ASSERT_LE(c.size, 16) << c.what;
        std::size_t length = 0;
        Lines lines;
        while (char* line = dos::ReadLine(file, buffer, c.size, &length)) {
            // Built from the length and not up to a NUL byte, so a line with one inside is
            // compared whole.
            lines.emplace_back(line, length);
            // Done after the line is copied into lines. If these bytes reached beyond the line
            // into the file's buffer, a later line would come out with an x in it.
            std::memset(line, 'x', length);
        }
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(dos::IoErr(), 0) << c.what;
        dos::Close(file);
    }
    dos::limit_reads(0);
}

// ReadLineWithoutNul lends a line that lies whole in the file's buffer
// without a NUL byte, wherever the NUL byte of another lies, and leaves
// every other line to ReadLine: the first, before the file is read, one
// with a NUL byte, and a last one without its newline.
TEST(FileRead, ReadLineWithoutNulLeavesOtherLinesToReadLine) {
    using Lines = std::vector<std::string>;
    TempDir dir;
    // The NUL byte moves through each of the forty places in its line, so an answer that depended
    // on its position or alignment would fail in some round.
    for (std::size_t at = 0; at < 40; ++at) {
        std::string nul_line(40, 'n');
        nul_line[at] = '\0';
        nul_line += "\n";
        // Four lines: "a" comes before the file is read, the second has the NUL byte, "b" is the
        // one that can be lent, and "c" has no newline.
        write_file(dir.file("f"), "a\n" + nul_line + "b\nc");
        dos::File* file = dos::Open(dir.file("f").c_str(), dos::MODE_OLDFILE);
        ASSERT_NE(file, nullptr);
        char buffer[64 + dos::READ_SLACK] = {};
        std::size_t length = 0;
        Lines without_nul;
        Lines others;
        for (;;) {
            // A null here does not mean the end of the file, only that this call does not lend the
            // next line. It must leave that line unread, since ReadLine is asked for the same one
            // next; the loop ends when ReadLine gives null too.
            if (char* line = dos::ReadLineWithoutNul(file, 64, &length)) {
                without_nul.emplace_back(line, length);
            } else if (char* other = dos::ReadLine(file, buffer, 64, &length)) {
                others.emplace_back(other, length);
            } else {
                break;
            }
        }
        EXPECT_EQ(without_nul, Lines({"b\n"})) << "NUL byte at " << at;
        EXPECT_EQ(others, Lines({"a\n", nul_line, "c"})) << "NUL byte at " << at;
        dos::Close(file);
    }
}

TEST(FileRead, MissingFile) {
    TempDir dir;
    EXPECT_EQ(dos::Open(dir.file("absent").c_str(), dos::MODE_OLDFILE), nullptr);
    EXPECT_EQ(dos::IoErr(), ENOENT);
}

TEST(FileWrite, FailedWriteGivesItsReason) {
    TempDir dir;
    dos::File* file = dos::Open(dir.file("f").c_str(), dos::MODE_NEWFILE);
    ASSERT_NE(file, nullptr);
    // Writing fails from the first byte on; -1 below turns this off again.
    dos::fail_writes_after(0);
    dos::FPrintf(file, "text\n");
    // The result of FPrintf is not looked at: a caller that checks Close alone still learns that a
    // write failed, and IoErr then gives the reason.
    EXPECT_EQ(dos::Close(file), 0);
    dos::fail_writes_after(-1);
    EXPECT_EQ(dos::IoErr(), ENOSPC);
    // Neither the target nor a temporary file may be left after a failed write.
    EXPECT_EQ(directory_listing(dir.path()), "");
}

// New contents go to a temporary file beside the target, which keeps its old contents meanwhile.
// Since the file is discarded and never closed with Close, "old" has to survive.
TEST(FileWrite, UnfinishedFileIsRemovedOnRequest) {
    TempDir dir;
    write_file(dir.file("f"), "old\n");
    dos::File* file = dos::Open(dir.file("f").c_str(), dos::MODE_NEWFILE);
    ASSERT_NE(file, nullptr);
    dos::FPrintf(file, "new\n");
    EXPECT_NE(directory_listing(dir.path()), "f\n") << "the temporary file is there until then";
    dos::remove_unfinished_file();
    EXPECT_EQ(directory_listing(dir.path()), "f\n");
    // The file object is still open after its temporary file is gone, so Discard has to cope with
    // there being nothing left to remove.
    dos::Discard(file);
    EXPECT_EQ(read_file(dir.file("f")), "old\n");
}

TEST(FileErrors, Texts) {
    EXPECT_STREQ(dos::error_text(dos::ERROR_NOT_A_FILE), "Not a regular file");
    EXPECT_STREQ(dos::error_text(EISDIR), "Is a directory");
    EXPECT_STREQ(dos::error_text(EACCES), "Permission denied");
    EXPECT_STREQ(dos::error_text(ELOOP), "Too many levels of symbolic links");
}

// --- Where the volumes lie ---

class Environment {
public:
    // Sets the two variables for as long as the object lives; a null pointer unsets one, which
    // differs from an empty string.
    Environment(const char* xdg, const char* home) {
        save("XDG_CONFIG_HOME", xdg, 0);
        save("HOME", home, 1);
        // Always unset, so that a value in the environment the tests are run from has no part in
        // the paths they expect.
        save("QUILLMARSH_ENV", nullptr, 2);
    }
    // Puts back what the constructor found. The had flag keeps a variable that was unset apart
    // from one that was empty; setting the first to "" would not restore it.
    ~Environment() {
        for (const Saved& s : saved_) {
            s.had ? setenv(s.name, s.value.c_str(), 1) : unsetenv(s.name);
        }
    }

private:
    struct Saved {
        const char* name;
        bool had;
        // A copy, because the text that getenv points to may change or vanish once setenv is
        // called.
        std::string value;
    };

    // The old value is stored before the new one is set; the other way round, the destructor would
    // restore the test's own value.
    void save(const char* name, const char* value, int slot) {
        const char* old = std::getenv(name);
        saved_[slot] = {name, old != nullptr, old != nullptr ? old : ""};
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }

    // One slot for each save call in the constructor, which numbers them 0 to 2; a further
    // variable needs a larger array.
    Saved saved_[3];
};

// The home of the real user id, or "" without an entry. Returning a string copies pw_dir out of
// storage that the next getpwuid call may overwrite.
std::string password_home() {
    struct passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_dir : "";
}

struct Home {
    const char* what;
    const char* xdg;
    const char* home;
    const char* expected;  // none: the password database's home + "/.config"
};

// XDG_CONFIG_HOME is used first, then HOME, then the password database. A value that cannot serve
// is passed over: "rel" would lead below the current directory, and an empty HOME counts as none.
const Home homes[] = {
    {"config_home", "/xdg", "/home/ann", "/xdg/quillmarsh/env/f"},
    {"home", nullptr, "/home/ann", "/home/ann/.config/quillmarsh/env/f"},
    {"relative_config_home_ignored", "rel", "/home/ann", "/home/ann/.config/quillmarsh/env/f"},
    {"empty_home_as_unset", nullptr, "", nullptr},
    {"neither", nullptr, nullptr, nullptr},
};

class VolumeHome : public ::testing::TestWithParam<Home> {};

TEST_P(VolumeHome, NeverTheCurrentDirectory) {
    Environment environment(GetParam().xdg, GetParam().home);
    std::string expected = GetParam().expected != nullptr
                               ? GetParam().expected
                               : password_home() + "/.config/quillmarsh/env/f";
    std::string path = dos::host_path("ENV:f");
    EXPECT_EQ(path, expected);
    // An empty path, which host_path gives when it finds no home, fails here as well.
    EXPECT_EQ(path.substr(0, 1), "/");
}

INSTANTIATE_TEST_SUITE_P(Settings, VolumeHome, ::testing::ValuesIn(homes),
                         [](const auto& info) { return std::string(info.param.what); });

// A user that the password database does not know, with no HOME: the
// volume cannot be found, and nothing is read or written anywhere else.
TEST(VolumeHome, NoHomeAtAllFails) {
    if (getuid() != 0) {
        GTEST_SKIP() << "taking another user's id needs root";
    }
    Environment environment(nullptr, nullptr);
    TempDir dir;
    // The other user may write here, so an empty directory afterwards shows that nothing was
    // tried, not that permission was lacking.
    chmod(dir.path().c_str(), 0777);
    // The ids are given up in a child process, because a process that has dropped root this way
    // cannot take it back, and the tests after this one run in the parent.
    pid_t child = fork();
    if (child == 0) {
        // The order matters: setgid needs the root rights that setuid gives up. The chain stops at
        // the first step that fails, and each IoErr is read right after the Open it belongs to.
        bool passed = chdir(dir.path().c_str()) == 0 && setgid(54321) == 0 && setuid(54321) == 0 &&
                      getpwuid(54321) == nullptr && dos::host_path("ENV:f").empty() &&
                      dos::Open("ENV:f", dos::MODE_NEWFILE) == nullptr &&
                      dos::IoErr() == dos::ERROR_NO_HOME &&
                      dos::Open("ENV:f", dos::MODE_OLDFILE) == nullptr &&
                      dos::IoErr() == dos::ERROR_NO_HOME && dos::quoted_name("ENV:f") == "'ENV:f'";
        // Leaves at once, so the child does not return into the test runner or write out output
        // buffers copied from the parent.
        _exit(passed ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status of its own, so WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(directory_listing(dir.path()), "") << "nothing made in the current directory";
}

// The host path is added for a volume's name, since the name alone does not tell where the file
// lies. A plain path stands alone, and so does a volume name whose home cannot be found, as the
// test above expects.
TEST(QuotedName, AVolumeNameShowsItsHostPath) {
    Environment environment("/xdg", "/home/ann");
    EXPECT_EQ(dos::quoted_name("ENV:f"), "'ENV:f' (/xdg/quillmarsh/env/f)");
    EXPECT_EQ(dos::quoted_name("ENVARC:f"), "'ENVARC:f' (/xdg/quillmarsh/envarc/f)");
    EXPECT_EQ(dos::quoted_name("plain/f"), "'plain/f'");
}

}  // namespace

// --- What a stamp reads ---

// A stamp reads only a regular file: a link to an endless device gives a
// stamp at once, with no digest.
TEST(FileStamp, ReadsNoDevice) {
    TempDir dir;
    ASSERT_EQ(symlink("/dev/zero", dir.file("zero").c_str()), 0);
    // Reading /dev/zero never comes to an end, so a digest begun by mistake would hang; the alarm
    // ends the process instead.
    alarm(5);
    dos::FileStamp stamp = dos::stamp_of(dir.file("zero").c_str());
    alarm(0);
    EXPECT_TRUE(stamp.exists);
    EXPECT_FALSE(stamp.digested);
}

// A break stops the digest of a file: the stamp then says that the file
// could not be read, which is no change and no sameness either.
TEST(FileStamp, ABreakStopsTheDigest) {
    TempDir dir;
    std::string file = dir.file("f");
    write_file(file, "logdir 'before'\n");
    dos::FileStamp before = dos::stamp_of(file.c_str());
    // Without a digest to begin with, the comparisons below would prove nothing about the break.
    ASSERT_TRUE(before.digested);
    // The function is asked whether a break has come, and this one says yes each time. Passing
    // nullptr takes it away again.
    dos::interrupt_digests_with([] { return true; });
    dos::FileStamp now = dos::stamp_of(file.c_str());
    dos::interrupt_digests_with(nullptr);
    EXPECT_FALSE(now.digested);
    EXPECT_EQ(now.error, EINTR);
    EXPECT_EQ(dos::change_between(before, now), dos::FILE_UNREADABLE);
    // The file was not touched, so once the break is gone a new stamp matches the first again.
    EXPECT_EQ(dos::change_between(before, dos::stamp_of(file.c_str())), dos::FILE_UNCHANGED);
}

// --- A stamp taken as the file is read ---

// The file stamped as it is read gives the stamp that stamp_of gives when
// it is read through, however the reads cut it; read in part or with a
// failed read, it gives no digest, and the file opened after it is not
// stamped at all.
TEST(ReadStamp, IsTheStampOfTheFileReadThrough) {
    std::string big;
    // Grows to some 200000 bytes. The number makes each line different, so a piece lost or taken
    // twice changes the contents. The failure set at 65536 * 2, byte 131072, falls well inside.
    for (int i = 0; big.size() < 200000; ++i) {
        big += "path '/area" + std::to_string(i) + "/' 'work:sites/a' 0 0 0 5\n";
    }
    const struct {
        const char* what;
        std::string contents;
        // The limit 4093 is no multiple of eight, 511 * 8 + 5, so a read ends in the middle of a
        // word.
        std::size_t limit;
        long fail_at;
        int lines_read;  // -1: every line
        // Kept apart from error: a file read in part has no digest and yet no error, while a
        // failed read has no digest and EIO.
        bool digested;
        int error;
    } cases[] = {
        {"an empty file", "", 0, -1, -1, true, 0},
        {"fewer bytes than a word", "one\n", 0, -1, -1, true, 0},
        {"no newline at the end", "one\ntwo", 0, -1, -1, true, 0},
        {"a file of many buffers", big, 0, -1, -1, true, 0},
        {"one byte a read", "one\ntwo\nthree\n", 1, -1, -1, true, 0},
        {"three bytes a read", "one\ntwo\nthree\n", 3, -1, -1, true, 0},
        {"reads that cut words, many buffers", big, 4093, -1, -1, true, 0},
        {"read in part", big, 0, -1, 2, false, 0},
        {"a read fails", big, 0, 65536 * 2, -1, false, EIO},
        {"the first read fails", "one\n", 0, 0, -1, false, EIO},
    };
    TempDir dir;
    for (const auto& c : cases) {
        std::string name = dir.file("f");
        write_file(name, c.contents);
        // Taken before the limits are set, so that it comes from undisturbed reads.
        dos::FileStamp expected = dos::stamp_of(name.c_str());
        dos::limit_reads(c.limit);
        dos::fail_read_at(c.fail_at);
        // Has to come before Open, as it marks the next file opened for reading.
        dos::stamp_next_read();
        dos::File* file = dos::Open(name.c_str(), dos::MODE_OLDFILE);
        ASSERT_NE(file, nullptr) << c.what;
        // Longer than any line in the cases, so one FGets call is one line and lines_read counts
        // lines.
        char line[256];
        for (int read = 0; c.lines_read < 0 || read < c.lines_read; ++read) {
            if (dos::FGets(file, line, sizeof line) == nullptr) {
                break;
            }
        }
        dos::Close(file);
        dos::limit_reads(0);
        dos::fail_read_at(-1);
        dos::FileStamp stamp = dos::last_read_stamp();
        // What identifies the file is filled in even when the reading stopped early or failed;
        // only the digest depends on reading it through.
        EXPECT_TRUE(stamp.exists) << c.what;
        EXPECT_EQ(stamp.device, expected.device) << c.what;
        EXPECT_EQ(stamp.inode, expected.inode) << c.what;
        EXPECT_EQ(stamp.size, expected.size) << c.what;
        EXPECT_EQ(stamp.modified_seconds, expected.modified_seconds) << c.what;
        EXPECT_EQ(stamp.modified_nanoseconds, expected.modified_nanoseconds) << c.what;
        EXPECT_EQ(stamp.digested, c.digested) << c.what;
        EXPECT_EQ(stamp.error, c.error) << c.what;
        if (c.digested) {
            EXPECT_EQ(stamp.digest, expected.digest) << c.what;
            EXPECT_EQ(dos::change_between(expected, stamp), dos::FILE_UNCHANGED) << c.what;
        }

        // Read to its end without a new stamp_next_read. If this file were stamped too, the cases
        // without a digest would now have one.
        dos::File* other = dos::Open(name.c_str(), dos::MODE_OLDFILE);
        ASSERT_NE(other, nullptr) << c.what;
        while (dos::FGets(other, line, sizeof line) != nullptr) {
        }
        dos::Close(other);
        EXPECT_EQ(dos::last_read_stamp().digested, c.digested) << c.what << ": only one file";
    }
}

// Bytes that differ within one word or in the bytes after the last word
// give another digest, however the pieces are cut.
TEST(ReadStamp, DigestTellsBytesApart) {
    const struct {
        const char* what;
        // Must be no shorter than a, because the cuts run up to the length of a and are used on
        // both texts. In the case of a later block the texts differ at byte 150, in the third
        // block of 64; in the traded case the same words stand in another order, which must count.
        std::string a;
        std::string b;
    } cases[] = {
        {"one byte of a word", "logdir 'before'\n", "logdir 'bafore'\n"},
        {"a byte behind the last word", "abcdefgh12", "abcdefgh13"},
        {"a byte more", "abcdefgh", "abcdefgh\n"},
        {"a byte of a later block", std::string(150, 'p') + "a" + std::string(49, 'q'),
         std::string(150, 'p') + "b" + std::string(49, 'q')},
        {"two words of a block traded", "aaaaaaaabbbbbbbb" + std::string(48, 'c'),
         "bbbbbbbbaaaaaaaa" + std::string(48, 'c')},
        {"a word behind the last block", std::string(64, 'b') + "12345678",
         std::string(64, 'b') + "12345679"},
    };
    for (const auto& c : cases) {
        // Both ends are included, so one of the two pieces is empty in the first and last rounds.
        for (std::size_t cut = 0; cut <= c.a.size(); ++cut) {
            // Digests the text once whole and once in two pieces, expects the same value from
            // both, and returns it for the comparison between the texts.
            auto digest = [cut](const std::string& text) {
                dos::Digest whole;
                whole.take(reinterpret_cast<const unsigned char*>(text.data()), text.size());
                dos::Digest pieces;
                auto bytes = reinterpret_cast<const unsigned char*>(text.data());
                pieces.take(bytes, cut);
                pieces.take(bytes + cut, text.size() - cut);
                EXPECT_EQ(whole.value(), pieces.value()) << text << " cut at " << cut;
                return pieces.value();
            };
            EXPECT_NE(digest(c.a), digest(c.b)) << c.what << " cut at " << cut;
        }
    }
}
