// Replacing a file among others: what a save keeps of the file it replaces,
// and what it refuses, as root and as another user. The cases that need
// root, or a second user, skip with their reason where they cannot run.
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "files.h"
#include "platform/dos/dos.h"
#include "test_user.h"

namespace {

// Every extended attribute of `path`, name to value.
std::map<std::string, std::string> attributes_of(const std::string& path) {
    std::map<std::string, std::string> found;
    char names[4096];
    ssize_t size = listxattr(path.c_str(), names, sizeof names);
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names + at)) + 1) {
        char value[4096];
        ssize_t length = getxattr(path.c_str(), names + at, value, sizeof value);
        found[names + at] =
            std::string(value, static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
    }
    return found;
}

struct Identity {
    uid_t uid;
    gid_t gid;
    mode_t mode;
    std::map<std::string, std::string> attributes;
    bool operator==(const Identity&) const = default;
};

Identity identity_of(const std::string& path) {
    struct stat info = {};
    stat(path.c_str(), &info);
    return {info.st_uid, info.st_gid, info.st_mode & 07777, attributes_of(path)};
}

// Writes "new\n" to `target` with the file services, as the test user when
// `as_user`; returns IoErr() of the save (0 when it was put in place) and
// its text in `text`.
int save(const std::string& target, bool as_user, std::string* text = nullptr) {
    int channel[2];
    if (pipe(channel) != 0) {
        return -100;
    }
    pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        if (as_user && (setgroups(0, nullptr) != 0 || setgid(TestUser::gid()) != 0 ||
                        setuid(TestUser::uid()) != 0)) {
            _exit(100);
        }
        dos::File* file = dos::Open(target.c_str(), dos::MODE_NEWFILE);
        if (file != nullptr) {
            dos::FPrintf(file, "new\n");
            dos::Close(file);
        }
        std::string reason = std::to_string(dos::IoErr()) + " " + dos::error_text(dos::IoErr());
        ssize_t ignored = write(channel[1], reason.data(), reason.size());
        (void)ignored;
        _exit(0);
    }
    close(channel[1]);
    std::string reason;
    char buffer[4096];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) {
        reason.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (reason.empty()) {
        return -100;
    }
    if (text != nullptr) {
        *text = reason.substr(reason.find(' ') + 1);
    }
    return std::stoi(reason);
}

void give(const std::string& path, uid_t uid, gid_t gid) {
    ASSERT_EQ(lchown(path.c_str(), uid, gid), 0) << path;
}

void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

}  // namespace

// --- What a replaced file keeps ---

// As root, a file of the service user keeps owner, group, mode, its ACL
// and its attributes.
TEST(Replace, KeepsOwnerGroupModeAclAndAttributes) {
    if (!TestUser::made()) {
        GTEST_SKIP() << "needs root and useradd";
    }
    TempDir dir;
    std::string target = dir.file("quillmarsh.prefs");
    write_file(target, "old\n");
    give(target, TestUser::uid(), TestUser::gid());
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    run("setfacl -m u:nobody:r " + target);
    run("setfattr -n user.test -v 1 " + target);
    Identity before = identity_of(target);
    ASSERT_EQ(before.attributes.count("system.posix_acl_access"), 1u);
    ASSERT_EQ(before.attributes.count("user.test"), 1u);
    EXPECT_EQ(save(target, false), 0);
    EXPECT_EQ(read_file(target), "new\n");
    EXPECT_EQ(identity_of(target), before);
    EXPECT_EQ(directory_listing(dir.path()), "quillmarsh.prefs\n");
}

// The cases a save refuses: the target is as it was, nothing beside it.
struct Refusal {
    const char* what;
    bool as_user;  // saved by the test user instead of root
    // Makes the case in `dir`; returns the name to save.
    std::string (*make)(const TempDir& dir);
    int error;
    const char* named;  // what the reason must name, inside `dir`; none: no place
    // Undoes what the case made that would keep `dir` from being removed.
    void (*undo)(const TempDir& dir) = nullptr;
};

// Another user's file that lets the user's group write it, in a folder the
// user may write: the user cannot hand the new file to the owner.
std::string make_group_writable(const TempDir& dir) {
    give(dir.path(), TestUser::uid(), TestUser::gid());
    write_file(dir.file("f"), "old\n");
    give(dir.file("f"), 0, TestUser::gid());
    chmod(dir.file("f").c_str(), 0664);
    return dir.file("f");
}

std::string make_hard_link(const TempDir& dir) {
    write_file(dir.file("f"), "old\n");
    link(dir.file("f").c_str(), dir.file("other").c_str());
    return dir.file("f");
}

// A folder the user cannot write, with a file in it that the user can.
std::string make_closed_folder(const TempDir& dir) {
    write_file(dir.file("f"), "old\n");
    give(dir.file("f"), TestUser::uid(), TestUser::gid());
    give(dir.path(), TestUser::uid(), TestUser::gid());
    chmod(dir.path().c_str(), 0555);
    return dir.file("f");
}

// The service user's link, in its own folder, to a file of root's.
std::string make_planted_link(const TempDir& dir) {
    write_file(dir.file("root-only"), "old\n");
    chmod(dir.file("root-only").c_str(), 0600);
    mkdir(dir.file("home").c_str(), 0755);
    give(dir.file("home"), TestUser::uid(), TestUser::gid());
    symlink(dir.file("root-only").c_str(), dir.file("home/f").c_str());
    give(dir.file("home/f"), TestUser::uid(), TestUser::gid());
    return dir.file("home/f");
}

// The service user's link, in its own folder, to a folder of root's: the
// file a save would replace there is root's.
std::string make_planted_folder_link(const TempDir& dir) {
    mkdir(dir.file("root-only").c_str(), 0700);
    write_file(dir.file("root-only/f"), "old\n");
    mkdir(dir.file("home").c_str(), 0755);
    give(dir.file("home"), TestUser::uid(), TestUser::gid());
    symlink(dir.file("root-only").c_str(), dir.file("home/env").c_str());
    give(dir.file("home/env"), TestUser::uid(), TestUser::gid());
    return dir.file("home/env/f");
}

// A folder that takes new names only: the temporary file could not be
// renamed or removed there.
std::string make_append_only_folder(const TempDir& dir) {
    write_file(dir.file("f"), "old\n");
    run("chattr +a " + dir.path());
    return dir.file("f");
}

void undo_append_only(const TempDir& dir) { run("chattr -a " + dir.path()); }

// Another file mounted over the target's name.
std::string make_mounted(const TempDir& dir) {
    write_file(dir.file("f"), "below\n");
    write_file(dir.file("over"), "old\n");
    run("mount --bind " + dir.file("over") + " " + dir.file("f"));
    return dir.file("f");
}

void undo_mounted(const TempDir& dir) { run("umount " + dir.file("f")); }

const Refusal refusals[] = {
    {"owner_not_kept", true, make_group_writable, dos::ERROR_OWNER_NOT_KEPT, nullptr},
    {"hard_link_as_root", false, make_hard_link, dos::ERROR_HARD_LINKED, "/other"},
    {"hard_link_as_user", true, make_hard_link, dos::ERROR_HARD_LINKED, "/other"},
    {"folder_not_writable", true, make_closed_folder, dos::ERROR_FOLDER_DENIED, ""},
    {"another_users_link_as_root", false, make_planted_link, dos::ERROR_LINK_NOT_TRUSTED,
     "/home/f"},
    {"another_users_folder_link_as_root", false, make_planted_folder_link,
     dos::ERROR_LINK_NOT_TRUSTED, "/home/env"},
    {"append_only_folder", false, make_append_only_folder, dos::ERROR_FOLDER_DENIED, "",
     undo_append_only},
    {"mounted_file", false, make_mounted, dos::ERROR_MOUNTED, "/f", undo_mounted},
};

class RefusedSave : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedSave, LeavesTheTargetAsItWas) {
    if (!TestUser::made()) {
        GTEST_SKIP() << "needs root and useradd";
    }
    TempDir dir;
    chmod(dir.path().c_str(), 0755);
    std::string target = GetParam().make(dir);
    std::string listing = directory_listing(dir.path());
    std::string text;
    EXPECT_EQ(save(target, GetParam().as_user, &text), GetParam().error) << text;
    if (GetParam().named != nullptr) {
        EXPECT_NE(text.find(dir.path() + GetParam().named), std::string::npos) << text;
    }
    EXPECT_EQ(read_file(target), "old\n");
    EXPECT_EQ(directory_listing(dir.path()), listing) << "no file left beside it";
    if (GetParam().undo != nullptr) {
        GetParam().undo(dir);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedSave, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.what); });

// --- Links a save writes through ---

struct Followed {
    const char* what;
    bool as_user;
    uid_t link_owner;  // 0: root; else the test user
    uid_t file_owner;
};

const Followed followed[] = {
    {"roots_own_link_as_root", false, 0, 0},
    {"the_file_owners_link_as_root", false, 1, 1},
    {"the_users_own_link_as_the_user", true, 1, 1},
};

class FollowedLink : public ::testing::TestWithParam<Followed> {};

TEST_P(FollowedLink, IsWrittenThrough) {
    if (!TestUser::made()) {
        GTEST_SKIP() << "needs root and useradd";
    }
    TempDir dir;
    chmod(dir.path().c_str(), 0755);
    uid_t link_owner = GetParam().link_owner != 0 ? TestUser::uid() : 0;
    uid_t file_owner = GetParam().file_owner != 0 ? TestUser::uid() : 0;
    give(dir.path(), file_owner, file_owner != 0 ? TestUser::gid() : 0);
    write_file(dir.file("real"), "old\n");
    give(dir.file("real"), file_owner, file_owner != 0 ? TestUser::gid() : 0);
    ASSERT_EQ(symlink(dir.file("real").c_str(), dir.file("link").c_str()), 0);
    give(dir.file("link"), link_owner, link_owner != 0 ? TestUser::gid() : 0);
    std::string text;
    EXPECT_EQ(save(dir.file("link"), GetParam().as_user, &text), 0) << text;
    EXPECT_EQ(read_file(dir.file("real")), "new\n");
    EXPECT_EQ(identity_of(dir.file("real")).uid, file_owner);
}

INSTANTIATE_TEST_SUITE_P(Cases, FollowedLink, ::testing::ValuesIn(followed),
                         [](const auto& info) { return std::string(info.param.what); });

// --- Names at the limits ---

// A file whose name, or whose whole path, is as long as the system takes
// can be replaced: the temporary file's name fits beside it.
TEST(Replace, LongestNamesAndPaths) {
    TempDir dir;
    std::string longest_name = dir.file(std::string(NAME_MAX, 'n'));
    std::string deep = dir.path();
    while (deep.size() + 201 < PATH_MAX - 12) {
        deep += "/" + std::string(200, 'd');
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    std::string longest_path = deep + "/" + std::string(PATH_MAX - 2 - deep.size(), 'p');
    ASSERT_EQ(longest_path.size(), static_cast<std::size_t>(PATH_MAX - 1));
    for (const std::string& target : {longest_name, longest_path}) {
        write_file(target, "old\n");
        ASSERT_EQ(read_file(target), "old\n");
        dos::File* file = dos::Open(target.c_str(), dos::MODE_NEWFILE);
        ASSERT_NE(file, nullptr) << dos::error_text(dos::IoErr());
        dos::FPrintf(file, "new\n");
        EXPECT_EQ(dos::Close(file), 1) << dos::error_text(dos::IoErr());
        EXPECT_EQ(read_file(target), "new\n");
    }
}

// --- What a save as root makes in another user's folder ---

// What a save makes, by whom and where: the folder the file goes to, and
// the volume folders on the way, are that folder's owner's.
struct Made {
    const char* what;
    bool as_user;
    bool folder_is_users;  // the folder that the save makes things in
    bool volume;           // the file saved as a volume name whose folders are missing
};

const Made made[] = {
    {"roots_new_file_in_the_users_folder", false, true, false},
    {"roots_new_file_and_folders_in_the_users_home", false, true, true},
    {"roots_new_file_in_its_own_folder", false, false, false},
    {"roots_new_file_and_folders_in_its_own_home", false, false, true},
    {"the_users_new_file_and_folders_in_its_home", true, true, true},
};

class MadeBySave : public ::testing::TestWithParam<Made> {};

TEST_P(MadeBySave, IsTheFoldersOwners) {
    if (!TestUser::made()) {
        GTEST_SKIP() << "needs root and useradd";
    }
    TempDir dir;
    chmod(dir.path().c_str(), 0755);
    std::string home = dir.file("home");
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    // The group is the folder's, which is not the user's own.
    constexpr gid_t FOLDERS_GROUP = 65534;
    gid_t group = GetParam().folder_is_users ? FOLDERS_GROUP : 0;
    if (GetParam().folder_is_users) {
        ASSERT_EQ(chown(home.c_str(), TestUser::uid(), group), 0);
    }
    std::string volume = home + "/.config/quillmarsh/env";
    setenv("QUILLMARSH_ENV", volume.c_str(), 1);
    std::string target = GetParam().volume ? "ENV:quillmarsh.prefs" : home + "/quillmarsh.prefs";
    std::string text;
    EXPECT_EQ(save(target, GetParam().as_user, &text), 0) << text;
    unsetenv("QUILLMARSH_ENV");
    uid_t owner = GetParam().folder_is_users ? TestUser::uid() : 0;
    // The user's own save makes what is the user's, as the system does.
    gid_t expected_group = GetParam().as_user ? TestUser::gid() : group;
    std::vector<std::string> made_paths = {home + "/quillmarsh.prefs"};
    if (GetParam().volume) {
        made_paths = {home + "/.config", home + "/.config/quillmarsh", volume,
                      volume + "/quillmarsh.prefs"};
    }
    for (const std::string& path : made_paths) {
        struct stat info;
        ASSERT_EQ(lstat(path.c_str(), &info), 0) << path;
        EXPECT_EQ(info.st_uid, owner) << path;
        EXPECT_EQ(info.st_gid, expected_group) << path;
        EXPECT_EQ(info.st_mode & 07777, S_ISDIR(info.st_mode) ? 0700u : 0600u) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MadeBySave, ::testing::ValuesIn(made),
                         [](const auto& info) { return std::string(info.param.what); });

// A file without an ACL in a folder with a default ACL gets none: the
// user the default lets in stays out.
TEST(Replace, AFileWithoutAnAclGetsNoneFromItsFolder) {
    TempDir dir;
    std::string target = dir.file("quillmarsh.prefs");
    write_file(target, "old\n");
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    run("setfacl -d -m u:nobody:rw " + dir.path());
    ASSERT_EQ(attributes_of(target).count("system.posix_acl_access"), 0u);
    EXPECT_EQ(save(target, false), 0);
    EXPECT_EQ(read_file(target), "new\n");
    EXPECT_EQ(attributes_of(target).count("system.posix_acl_access"), 0u);
    EXPECT_EQ(identity_of(target).mode, 0600u);
}

// --- Reading as root follows the links that writing follows ---

class RefusedRead : public ::testing::TestWithParam<std::string (*)(const TempDir&)> {};

TEST_P(RefusedRead, GivesTheLinkAsItsReason) {
    if (!TestUser::made()) {
        GTEST_SKIP() << "needs root and useradd";
    }
    TempDir dir;
    chmod(dir.path().c_str(), 0755);
    std::string target = GetParam()(dir);
    EXPECT_EQ(dos::Open(target.c_str(), dos::MODE_OLDFILE), nullptr);
    EXPECT_EQ(dos::IoErr(), dos::ERROR_LINK_NOT_TRUSTED);
    EXPECT_NE(std::string(dos::error_text(dos::IoErr())).find(dir.path() + "/home/"),
              std::string::npos)
        << dos::error_text(dos::IoErr());
}

INSTANTIATE_TEST_SUITE_P(Links, RefusedRead,
                         ::testing::Values(make_planted_link, make_planted_folder_link));

// --- The syncs and the temporary file's name ---

// The nth sync failing: the file's and the folder's before the rename
// leave the old file; the folder's after it leaves the new one, reported.
struct FailedSync {
    const char* what;
    int sync;
    const char* left;
};

const FailedSync failed_syncs[] = {
    {"the_files", 1, "old\n"},
    {"the_folders_before_the_rename", 2, "old\n"},
    {"the_folders_after_the_rename", 3, "new\n"},
};

class SyncFailure : public ::testing::TestWithParam<FailedSync> {};

TEST_P(SyncFailure, FailsTheSaveWithItsReason) {
    TempDir dir;
    std::string target = dir.file("quillmarsh.prefs");
    write_file(target, "old\n");
    dos::File* file = dos::Open(target.c_str(), dos::MODE_NEWFILE);
    ASSERT_NE(file, nullptr);
    dos::FPrintf(file, "new\n");
    dos::fail_sync_at(GetParam().sync);
    EXPECT_EQ(dos::Close(file), 0);
    dos::fail_sync_at(0);
    EXPECT_EQ(dos::IoErr(), EIO);
    EXPECT_EQ(read_file(target), GetParam().left);
    EXPECT_EQ(directory_listing(dir.path()), "quillmarsh.prefs\n");
}

INSTANTIATE_TEST_SUITE_P(Syncs, SyncFailure, ::testing::ValuesIn(failed_syncs),
                         [](const auto& info) { return std::string(info.param.what); });

// Something planted at the temporary file's name, a file or a link to
// one: the save makes its file anew or not at all, and writes through
// neither.
class PlantedTemporary : public ::testing::TestWithParam<bool> {};

TEST_P(PlantedTemporary, IsNotWrittenThrough) {
    TempDir dir;
    std::string target = dir.file("quillmarsh.prefs");
    std::string planted = target + ".PLANTD";
    std::string pointed = dir.file("pointed");
    write_file(target, "old\n");
    write_file(pointed, "pointed\n");
    if (GetParam()) {
        ASSERT_EQ(symlink(pointed.c_str(), planted.c_str()), 0);
    } else {
        write_file(planted, "planted\n");
    }
    dos::fix_temporary_name("PLANTD");
    std::string text;
    int error = save(target, false, &text);
    dos::fix_temporary_name("");
    EXPECT_EQ(error, EEXIST) << text;
    EXPECT_EQ(read_file(target), "old\n");
    EXPECT_EQ(read_file(pointed), "pointed\n");
    EXPECT_EQ(read_file(planted), GetParam() ? "pointed\n" : "planted\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedTemporary, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "link" : "file"; });
