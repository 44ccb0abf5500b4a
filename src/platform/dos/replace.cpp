#include "platform/dos/replace.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/dos/shown_name.h"
#include "platform/dos/volumes.h"

namespace dos {

namespace {

long write_budget = -1;

// The temporary file of the new file opened last, until it is put in place
// or removed, where a signal handler can read it: its folder, opened, and
// its name there. The folder goes in last, so that a handler never sees a
// part of the name.
std::atomic<int> unfinished_folder = -1;
char unfinished_name[NAME_MAX + 1] = "";

void set_unfinished(int folder, const std::string& name) {
    unfinished_folder = -1;
    std::memcpy(unfinished_name, name.c_str(), name.size() + 1);
    unfinished_folder = folder;
}

// Keeps the first error of a new file, when `done` says a step failed.
void keep_error(NewFile* file, bool done) {
    if (!done && file->error == 0) {
        file->error = errno != 0 ? errno : EIO;
    }
}

// The folder that holds `path`, as a name to open: "." for a name without a
// slash, "/" for one right under the root.
std::string folder_part(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_part(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Makes the folder `path` with mode 0700. Run as root, a folder made in
// another user's folder is that user's, as the files it will hold are.
void make_folder(const std::string& path) {
    struct stat parent;
    if (mkdir(path.c_str(), 0700) == 0 && geteuid() == 0 &&
        lstat(folder_part(path).c_str(), &parent) == 0 && parent.st_uid != 0) {
        // The name was made a moment ago in a folder of that user, who may
        // have put anything there since; a link is given, never followed.
        if (lchown(path.c_str(), parent.st_uid, parent.st_gid) != 0) {
            rmdir(path.c_str());
        }
    }
}

// Makes `folder` and the parents it lacks, each with mode 0700, so that only
// the user can read the files they will hold. What cannot be made is left
// for the open that follows to report.
void make_folders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
         slash = folder.find('/', slash + 1)) {
        make_folder(folder.substr(0, slash));
    }
    make_folder(folder);
}

// Whether a save run as root may follow the symbolic link `link` to `next`:
// when the link belongs to root or to the owner of what it points to, as the
// kernel's rule for links in shared folders has it. Anyone else may follow
// any link of theirs.
bool may_follow(const std::string& link, const std::string& next) {
    struct stat owner;
    if (geteuid() != 0 || lstat(link.c_str(), &owner) != 0 || owner.st_uid == 0) {
        return true;
    }
    struct stat pointed;
    return lstat(next.c_str(), &pointed) == 0 && pointed.st_uid == owner.st_uid;
}

// What the symbolic link `link` (of `info`) points to, into `to`, and
// that as a path from here into `next`; 0, or why it cannot be read.
int link_target(const std::string& link, const struct stat& info, std::string* to,
                std::string* next) {
    std::vector<char> text(static_cast<std::size_t>(info.st_size) + PATH_MAX);
    ssize_t length = readlink(link.c_str(), text.data(), text.size() - 1);
    if (length < 0) {
        return errno;
    }
    to->assign(text.data(), static_cast<std::size_t>(length));
    *next = (*to)[0] == '/' ? *to : folder_part(link) + "/" + *to;
    return 0;
}

// Checks that a save may follow the symbolic link `link` (of `info`): 0,
// or why not, with the link named. `next` is where it leads.
int follow_error(const std::string& link, const struct stat& info, std::string* next) {
    std::string to;
    int error = link_target(link, info, &to, next);
    if (error != 0 || may_follow(link, *next)) {
        return error;
    }
    set_detailed_error(ERROR_LINK_NOT_TRUSTED, "Not followed when run as root: the symbolic link " +
                                                   shown_name(link.c_str()) +
                                                   " belongs neither to root nor to the owner of " +
                                                   shown_name(to.c_str()));
    return ERROR_LINK_NOT_TRUSTED;
}

// Checks the folders on the way to `path` as follow_error checks a link:
// a folder that is a symbolic link leads a save there as much as a link
// to the file does. 0, or why not.
int folder_links_error(const std::string& path) {
    if (geteuid() != 0) {
        return 0;
    }
    std::string folder = folder_part(path);
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        std::string way = folder.substr(0, slash);
        struct stat info;
        std::string next;
        int error = lstat(way.c_str(), &info) == 0 && S_ISLNK(info.st_mode)
                        ? follow_error(way, info, &next)
                        : 0;
        if (error != 0 || slash == std::string::npos) {
            return error;
        }
    }
}

// The file that writing `path` must replace, the end of its chain of
// symbolic links (of 40 at most), into `end`; 0, or why it may not be
// written.
int chain_end(const std::string& path, std::string* end) {
    std::string at = path;
    int error = folder_links_error(at);
    struct stat info;
    for (int hops = 0;
         error == 0 && hops < 40 && lstat(at.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
         ++hops) {
        std::string next;
        error = follow_error(at, info, &next);
        if (error == 0) {
            at = next;
            error = folder_links_error(at);
        }
    }
    *end = at;
    return error;
}

// Another name of the file `info` in `folder` than `name`, or "".
std::string other_name(int folder, const std::string& name, const struct stat& info) {
    DIR* listing = fdopendir(dup(folder));
    if (listing == nullptr) {
        return "";
    }
    std::string found;
    for (dirent* entry; found.empty() && (entry = readdir(listing)) != nullptr;) {
        struct stat other;
        if (name != entry->d_name &&
            fstatat(folder, entry->d_name, &other, AT_SYMLINK_NOFOLLOW) == 0 &&
            other.st_ino == info.st_ino && other.st_dev == info.st_dev) {
            found = entry->d_name;
        }
    }
    closedir(listing);
    return found;
}

// A file of several names would keep its old contents under the others.
int hard_link_error(int folder, const std::string& target, const struct stat& info) {
    std::string other = other_name(folder, name_part(target), info);
    std::string names =
        other.empty() ? std::to_string(info.st_nlink) + " names (hard links)"
                      : "another name, " + shown_name((folder_part(target) + "/" + other).c_str()) +
                            " (a hard link),";
    set_detailed_error(ERROR_HARD_LINKED, "Not replaced: the file has " + names +
                                              " which a save would leave with the old contents");
    return ERROR_HARD_LINKED;
}

// A temporary file in `folder` for the target `name`, made anew, with its
// name in `temporary`: the target's name, cut to leave room, and six random
// characters, so that it fits wherever the target's name fits.
int make_temporary(int folder, const std::string& name, std::string* temporary) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string stem = name.substr(0, NAME_MAX - 7) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        if (getrandom(random, sizeof random, 0) != sizeof random) {
            return -1;
        }
        *temporary = stem;
        for (unsigned char byte : random) {
            *temporary += letters[byte % (sizeof letters - 1)];
        }
        int descriptor = openat(folder, temporary->c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    return -1;
}

// The owner and group of a file, as "www:www" (numbers where the system
// has no name for them).
std::string owner_text(const struct stat& info) {
    char buffer[4096];
    passwd user;
    passwd* user_found = nullptr;
    getpwuid_r(info.st_uid, &user, buffer, sizeof buffer, &user_found);
    std::string text = user_found != nullptr ? user.pw_name : std::to_string(info.st_uid);
    group group_entry;
    group* group_found = nullptr;
    getgrgid_r(info.st_gid, &group_entry, buffer, sizeof buffer, &group_found);
    return text + ":" +
           (group_found != nullptr ? group_entry.gr_name : std::to_string(info.st_gid));
}

// Gives the temporary file the owner and group of the file it replaces; 0,
// or why it cannot.
int keep_owner(int descriptor, const struct stat& old) {
    if (old.st_uid == geteuid() && old.st_gid == getegid()) {
        return 0;
    }
    if (fchown(descriptor, old.st_uid, old.st_gid) == 0) {
        return 0;
    }
    std::string reason = std::strerror(errno);
    set_detailed_error(ERROR_OWNER_NOT_KEPT, "Not replaced: the new file cannot be given " +
                                                 owner_text(old) +
                                                 ", the owner and group of the old one: " + reason);
    return ERROR_OWNER_NOT_KEPT;
}

// Why the attribute `name` could not be carried to the new file.
int attribute_error(const char* name) {
    set_detailed_error(ERROR_ATTRIBUTE_NOT_KEPT,
                       std::string("Not replaced: the new file cannot take the attribute ") + name +
                           " of the old one: " + std::strerror(errno));
    return ERROR_ATTRIBUTE_NOT_KEPT;
}

// Copies the extended attributes of `target` (its ACLs and security labels
// among them) to the temporary file; 0, or why one could not be copied.
int copy_attributes(int descriptor, const std::string& target) {
    ssize_t size = listxattr(target.c_str(), nullptr, 0);
    if (size <= 0) {
        return size == 0 || errno == ENOTSUP ? 0 : errno;
    }
    std::vector<char> names(static_cast<std::size_t>(size));
    size = listxattr(target.c_str(), names.data(), names.size());
    if (size < 0) {
        return errno;
    }
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(&names[at])) + 1) {
        const char* name = &names[at];
        ssize_t length = getxattr(target.c_str(), name, nullptr, 0);
        std::vector<char> value(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
        length = getxattr(target.c_str(), name, value.data(), value.size());
        if (length < 0 ||
            fsetxattr(descriptor, name, value.data(), static_cast<std::size_t>(length), 0) != 0) {
            return attribute_error(name);
        }
    }
    return 0;
}

// Gives the temporary file what the file it replaces has besides its
// contents: owner and group, extended attributes, then the mode (which a
// change of owner may have cut); 0, or why it cannot.
int keep_identity(int descriptor, const std::string& target, const struct stat& old) {
    int error = keep_owner(descriptor, old);
    if (error == 0) {
        error = copy_attributes(descriptor, target);
    }
    if (error == 0 && fchmod(descriptor, old.st_mode & 07777) != 0) {
        error = errno;
    }
    return error;
}

void remove_temporary(NewFile* file) {
    unfinished_folder = -1;
    unlinkat(file->folder, file->temporary.c_str(), 0);
    file->temporary.clear();
}

ssize_t write_all(void* cookie, const char* data, std::size_t size) {
    NewFile* file = static_cast<NewFile*>(cookie);
    if (write_budget >= 0) {
        if (static_cast<std::size_t>(write_budget) < size) {
            write_budget = 0;
            errno = ENOSPC;
            keep_error(file, false);
            return -1;
        }
        write_budget -= static_cast<long>(size);
    }
    std::size_t done = 0;
    while (done < size) {
        ssize_t written = write(file->descriptor, data + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            keep_error(file, false);
            return -1;
        }
        done += static_cast<std::size_t>(written);
    }
    return static_cast<ssize_t>(size);
}

// The descriptor is closed by Close, after it has been synced.
int keep_open(void*) { return 0; }

// Flushes, syncs and closes the temporary file; true when everything
// reached it.
bool finish_temporary(NewFile* file) {
    keep_error(file, std::fflush(file->stream) == 0 && std::ferror(file->stream) == 0);
    keep_error(file, std::fclose(file->stream) == 0);
    file->stream = nullptr;
    keep_error(file, fsync(file->descriptor) == 0);
    keep_error(file, close(file->descriptor) == 0);
    file->descriptor = -1;
    return file->error == 0;
}

}  // namespace

namespace {

// Why the folder `folder` could not take the temporary file.
int temporary_error(const std::string& folder) {
    if (errno != EACCES) {
        return errno;
    }
    set_detailed_error(ERROR_FOLDER_DENIED, "Permission denied: the folder " +
                                                shown_name(folder.c_str()) +
                                                " cannot take the new file that would replace it");
    return ERROR_FOLDER_DENIED;
}

// Run as root, a new file in another user's folder is that user's: the
// user (a service that reads it) can read and replace it; 0, or why not.
int give_to_folder_owner(int folder, int descriptor) {
    struct stat owner;
    if (geteuid() != 0 || fstat(folder, &owner) != 0 || owner.st_uid == 0) {
        return 0;
    }
    return fchown(descriptor, owner.st_uid, owner.st_gid) == 0 ? 0 : errno;
}

// Opens the temporary file of `file` for `target`, beside it, with all that
// the file it replaces has besides its contents; 0, or why not.
int open_temporary(NewFile* file, const std::string& target) {
    std::string folder = folder_part(target);
    file->folder = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file->folder < 0) {
        return errno;
    }
    file->name = name_part(target);
    struct stat old;
    bool replaces = fstatat(file->folder, file->name.c_str(), &old, 0) == 0;
    if (replaces && old.st_nlink > 1) {
        return hard_link_error(file->folder, target, old);
    }
    file->descriptor = make_temporary(file->folder, file->name, &file->temporary);
    if (file->descriptor < 0) {
        file->temporary.clear();
        return temporary_error(folder);
    }
    set_unfinished(file->folder, file->temporary);
    return replaces ? keep_identity(file->descriptor, target, old)
                    : give_to_folder_owner(file->folder, file->descriptor);
}

// 0 when writing `path` may put a file there: the end of its chain of
// links is a regular file or nothing yet. Else why not.
int target_error(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    return kind_error(info.st_mode);
}

}  // namespace

File* open_new(const char* name) {
    std::string path;
    if (!resolve(name, &path)) {
        return nullptr;
    }
    std::string volume = volume_directory(name);
    if (!volume.empty()) {
        make_folders(volume);
    }
    std::string target;
    int error = target_error(path);
    if (error == 0) {
        error = chain_end(path, &target);
    }
    auto file = std::make_unique<NewFile>();
    if (error == 0) {
        error = open_temporary(file.get(), target);
    }
    if (error == 0) {
        file->stream = fopencookie(file.get(), "w", {nullptr, write_all, nullptr, keep_open});
        error = file->stream == nullptr ? errno : 0;
    }
    if (error != 0) {
        set_io_error(error);
        return nullptr;
    }
    return file.release();
}

int NewFile::finish() {
    bool written = finish_temporary(this);
    if (written) {
        keep_error(this, renameat(folder, temporary.c_str(), folder, name.c_str()) == 0);
        written = error == 0;
    }
    if (written) {
        unfinished_folder = -1;
        temporary.clear();
        keep_error(this, fsync(folder) == 0);
        written = error == 0;
    } else {
        remove_temporary(this);
    }
    set_io_error(error);
    return written ? 1 : 0;
}

NewFile::~NewFile() {
    if (stream != nullptr) {
        std::fclose(stream);
    }
    if (descriptor >= 0) {
        close(descriptor);
    }
    if (!temporary.empty()) {
        remove_temporary(this);
    }
    if (folder >= 0) {
        close(folder);
    }
}

void remove_unfinished_file() {
    int folder = unfinished_folder;
    if (folder >= 0) {
        unlinkat(folder, unfinished_name, 0);
    }
}

void fail_writes_after(long bytes) { write_budget = bytes; }

}  // namespace dos
