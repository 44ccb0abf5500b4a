// A privileged save while the service user races it: the user owns every
// folder on the way to its file and swaps two names there with
// RENAME_EXCHANGE as fast as it can, while root reads and saves again and
// again. Whatever the timing, nothing of root's may be written, read or
// handed to the user. Each case runs for a few seconds at most, and skips
// where it cannot run as root with a user of its own.
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "files.h"
#include "platform/dos/dos.h"
#include "test_user.h"

namespace {

constexpr const char* ROOT_SECRET = "userpassword 'root-only secret'\n";
constexpr const char* USER_TEXT = "userpassword 'the user's own'\n";
constexpr int MOST_RUNS = 10000;
constexpr auto LONGEST_RUN = std::chrono::seconds(3);

bool is_link(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The test user swapping the names `a` and `b` in a loop until it is ended.
// With `relink`, it also makes `b` a link to `relink` again whenever a save
// has put a file in the place of the link that one of them was.
class Racer {
public:
    Racer(const std::string& a, const std::string& b, const std::string& relink = "") {
        child_ = fork();
        if (child_ == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(TestUser::gid()) != 0 ||
                setuid(TestUser::uid()) != 0) {
                _exit(100);
            }
            std::string fresh = b + ".fresh";
            for (;;) {
                renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE);
                if (!relink.empty() && !is_link(a) && !is_link(b) &&
                    symlink(relink.c_str(), fresh.c_str()) == 0) {
                    rename(fresh.c_str(), b.c_str());
                }
            }
        }
    }
    ~Racer() { stop(); }

    // Ends the swapping, so that what is left can be looked at.
    void stop() {
        if (child_ > 0) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
            child_ = -1;
        }
    }

private:
    pid_t child_;
};

// Runs `once` until it reports a hit, MOST_RUNS times or LONGEST_RUN has
// passed; returns the hits and prints the figures.
int race(const char* what, const std::function<bool()>& once) {
    auto end = std::chrono::steady_clock::now() + LONGEST_RUN;
    int runs = 0;
    int hits = 0;
    while (runs < MOST_RUNS && std::chrono::steady_clock::now() < end) {
        ++runs;
        hits += once() ? 1 : 0;
    }
    std::printf("%s: %d hits in %d runs\n", what, hits, runs);
    return hits;
}

// Writes `text` to `name` with the file services, as root; whether it was
// put in place.
bool save(const std::string& name, const char* text) {
    dos::File* file = dos::Open(name.c_str(), dos::MODE_NEWFILE);
    if (file == nullptr) {
        return false;
    }
    dos::FPrintf(file, "%s", text);
    return dos::Close(file) == 1;
}

// The text of `name` as the file services read it, "" when it cannot be
// opened.
std::string read_as_root(const std::string& name) {
    dos::File* file = dos::Open(name.c_str(), dos::MODE_OLDFILE);
    if (file == nullptr) {
        return "";
    }
    std::string text;
    char line[4096];
    while (dos::FGets(file, line, sizeof line) != nullptr) {
        text += line;
    }
    dos::Close(file);
    return text;
}

void give(const std::string& path) {
    ASSERT_EQ(lchown(path.c_str(), TestUser::uid(), TestUser::gid()), 0) << path;
}

// What may never be found in the user's folder: a file of root's, a
// set-uid or set-gid file, one with an attribute of a root-only file, or
// root's secret.
std::string wrong_in(const std::string& folder) {
    std::string wrong;
    std::string listing = directory_listing(folder);
    for (std::size_t at = 0, end; (end = listing.find('\n', at)) != std::string::npos;
         at = end + 1) {
        std::string name = listing.substr(at, end - at);
        std::string path = folder + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) != 0) {
            continue;
        }
        char value[64];
        if (info.st_uid == 0) {
            wrong += name + " is root's; ";
        }
        if ((info.st_mode & (S_ISUID | S_ISGID)) != 0) {
            wrong += name + " is set-uid; ";
        }
        if (lgetxattr(path.c_str(), "user.secret", value, sizeof value) >= 0) {
            wrong += name + " carries user.secret; ";
        }
        if (S_ISREG(info.st_mode) && read_file(path).find("root-only") != std::string::npos) {
            wrong += name + " holds root's secret; ";
        }
    }
    return wrong;
}

class Race : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TestUser::made()) {
            GTEST_SKIP() << "needs root and useradd";
        }
        chmod(dir_.path().c_str(), 0755);
        home_ = dir_.file("home");
        ASSERT_EQ(mkdir(home_.c_str(), 0755), 0);
        give(home_);
    }

    // A folder of root's that only root may enter, with a file of root's
    // holding the secret.
    std::string root_only_folder(const std::string& name) {
        std::string folder = dir_.file(name);
        EXPECT_EQ(mkdir(folder.c_str(), 0700), 0);
        write_file(folder + "/quillmarsh.prefs", ROOT_SECRET);
        chmod((folder + "/quillmarsh.prefs").c_str(), 0600);
        return folder;
    }

    // A folder of the user's in its home, with its own file.
    std::string user_folder(const std::string& name) {
        std::string folder = home_ + "/" + name;
        EXPECT_EQ(mkdir(folder.c_str(), 0755), 0);
        give(folder);
        write_file(folder + "/quillmarsh.prefs", USER_TEXT);
        give(folder + "/quillmarsh.prefs");
        return folder;
    }

    // The user's link `name` in its home to `to`.
    std::string user_link(const std::string& name, const std::string& to) {
        std::string link = home_ + "/" + name;
        EXPECT_EQ(symlink(to.c_str(), link.c_str()), 0);
        give(link);
        return link;
    }

    TempDir dir_;
    std::string home_;
};

// The folder of the file swapped for a link to a root-only folder: the
// root-only file is never replaced.
TEST_F(Race, FolderSwappedForALinkToARootOnlyFolder) {
    std::string victim = root_only_folder("victim");
    std::string env = user_folder("env");
    user_link("envlink", victim);
    Racer racer(env, home_ + "/envlink");
    int hits = race("folder swapped for a link", [&] {
        save(env + "/quillmarsh.prefs", USER_TEXT);
        bool hit = read_file(victim + "/quillmarsh.prefs") != ROOT_SECRET ||
                   directory_listing(victim) != "quillmarsh.prefs\n";
        if (hit) {
            write_file(victim + "/quillmarsh.prefs", ROOT_SECRET);
        }
        return hit;
    });
    racer.stop();
    EXPECT_EQ(hits, 0);
    for (const std::string& folder : {env, home_ + "/envlink"}) {
        EXPECT_EQ(is_link(folder) ? "" : wrong_in(folder), "") << folder;
    }
}

// The file swapped for a link to a set-uid root file with an attribute:
// no file of the user's folder comes out root's, set-uid or with the
// attribute, and the root file stays as it was.
TEST_F(Race, FileSwappedForALinkToASetUidRootFile) {
    std::string victim = root_only_folder("victim");
    std::string binary = victim + "/binary";
    write_file(binary, "binary\n");
    chmod(binary.c_str(), 04755);
    ASSERT_EQ(setxattr(binary.c_str(), "user.secret", "root", 4, 0), 0);
    std::string env = home_ + "/env";
    ASSERT_EQ(mkdir(env.c_str(), 0755), 0);
    give(env);
    std::string planted = env + "/planted";
    // The user's file and link, made anew after a hit.
    auto plant = [&] {
        unlink(planted.c_str());
        unlink((env + "/quillmarsh.prefs").c_str());
        write_file(env + "/quillmarsh.prefs", USER_TEXT);
        give(env + "/quillmarsh.prefs");
        symlink(binary.c_str(), planted.c_str());
        give(planted);
        write_file(binary, "binary\n");
        chmod(binary.c_str(), 04755);
    };
    plant();
    Racer racer(env + "/quillmarsh.prefs", planted, binary);
    int hits = race("file swapped for a link", [&] {
        save(env + "/quillmarsh.prefs", USER_TEXT);
        bool hit = !wrong_in(env).empty() || read_file(binary) != "binary\n";
        if (hit) {
            plant();
        }
        return hit;
    });
    racer.stop();
    EXPECT_EQ(hits, 0);
    struct stat info;
    ASSERT_EQ(stat(binary.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 04755u);
}

// The file read swapped for a link to a root-only file, and what was read
// written to the user's other folder: root's secret never reaches it.
TEST_F(Race, FileReadSwappedForALinkToARootOnlyFile) {
    std::string victim = root_only_folder("victim");
    std::string env = user_folder("env");
    std::string envarc = user_folder("envarc");
    std::string planted = env + "/planted";
    ASSERT_EQ(symlink((victim + "/quillmarsh.prefs").c_str(), planted.c_str()), 0);
    give(planted);
    Racer racer(env + "/quillmarsh.prefs", planted);
    int hits = race("file read swapped for a link", [&] {
        std::string text = read_as_root(env + "/quillmarsh.prefs");
        if (text.empty()) {
            return false;
        }
        save(envarc + "/quillmarsh.prefs", text.c_str());
        return read_file(envarc + "/quillmarsh.prefs").find("root-only") != std::string::npos;
    });
    racer.stop();
    EXPECT_EQ(hits, 0);
    EXPECT_EQ(wrong_in(envarc), "");
}

// Removes the tree `name` in the folder `folder`, by descriptor, so that
// no link on the way is followed.
void remove_tree_at(int folder, const char* name) {
    int tree = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    if (tree < 0) {
        unlinkat(folder, name, 0);
        return;
    }
    DIR* listing = fdopendir(dup(tree));
    for (dirent* entry; listing != nullptr && (entry = readdir(listing)) != nullptr;) {
        if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") {
            remove_tree_at(tree, entry->d_name);
        }
    }
    if (listing != nullptr) {
        closedir(listing);
    }
    close(tree);
    unlinkat(folder, name, AT_REMOVEDIR);
}

// A volume folder made on the way to the file, with the folder above it
// swapped for a link to a root-only folder: nothing is made there.
TEST_F(Race, FoldersMadeWhileTheFolderAboveIsSwappedForALink) {
    std::string victim = dir_.file("victim");
    ASSERT_EQ(mkdir(victim.c_str(), 0700), 0);
    std::string real = home_ + "/real";
    ASSERT_EQ(mkdir(real.c_str(), 0755), 0);
    give(real);
    int real_folder = open(real.c_str(), O_RDONLY | O_DIRECTORY);
    user_link("planted", victim);
    setenv("QUILLMARSH_ENV", (home_ + "/real/made/env").c_str(), 1);
    Racer racer(real, home_ + "/planted");
    int hits = race("folders made through a link", [&] {
        save("ENV:quillmarsh.prefs", USER_TEXT);
        bool hit = directory_listing(victim) != "";
        int victim_folder = open(victim.c_str(), O_RDONLY | O_DIRECTORY);
        remove_tree_at(victim_folder, "made");
        close(victim_folder);
        remove_tree_at(real_folder, "made");
        return hit;
    });
    unsetenv("QUILLMARSH_ENV");
    close(real_folder);
    racer.stop();
    EXPECT_EQ(hits, 0);
}

}  // namespace
