#include "platform/dos/replace.h"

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
#include "platform/dos/new_place.h"
#include "platform/dos/shown_name.h"
#include "platform/dos/signals_held.h"
#include "platform/dos/volumes.h"
#include "platform/dos/walk.h"

namespace dos {

namespace {

long write_budget = -1;
int syncs_until_failure = 0;  // 0: no sync fails
std::string fixed_random;     // the random part of temporary names, when fixed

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

// Six random letters and digits into `random`; false when the system
// gives no random bytes.
bool random_part(std::string* random) {
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6];
    if (getrandom(bytes, sizeof bytes, 0) != sizeof bytes) {
        return false;
    }
    for (unsigned char byte : bytes) {
        *random += letters[byte % (sizeof letters - 1)];
    }
    return true;
}

// A temporary file in `folder` for the target `name`, made anew, with its
// name in `temporary`: the target's name, cut to leave room, and six random
// characters (or those the test switch fixed), so that it fits wherever
// the target's name fits.
int make_temporary(int folder, const std::string& name, std::string* temporary) {
    std::string stem = name.substr(0, NAME_MAX - 7) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string random = fixed_random;
        if (random.empty() && !random_part(&random)) {
            return -1;
        }
        *temporary = stem + random;
        int descriptor = openat(folder, temporary->c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (descriptor >= 0 || errno != EEXIST || !fixed_random.empty()) {
            return descriptor;
        }
    }
    return -1;
}

// fsync(2), or its failure as the test switch says.
int sync_file(int descriptor) {
    if (syncs_until_failure > 0 && --syncs_until_failure == 0) {
        errno = EIO;
        return -1;
    }
    return fsync(descriptor);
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

// Removes the access ACL that the temporary file took from its folder's
// default ACL when the file it replaces had none; 0, or why not.
int drop_inherited_acl(int descriptor, const std::vector<char>& names) {
    static const char ACL[] = "system.posix_acl_access";
    for (std::size_t at = 0; at < names.size(); at += std::strlen(&names[at]) + 1) {
        if (std::strcmp(&names[at], ACL) == 0) {
            return 0;
        }
    }
    if (fremovexattr(descriptor, ACL) == 0 || errno == ENODATA || errno == ENOTSUP) {
        return 0;
    }
    return attribute_error(ACL);
}

// The names of the extended attributes of the file at `path`, each ended by
// a NUL, into `names`; 0, or why they cannot be listed.
int attribute_names(const std::string& path, std::vector<char>* names) {
    ssize_t size = listxattr(path.c_str(), nullptr, 0);
    if (size <= 0) {
        return size == 0 || errno == ENOTSUP ? 0 : errno;
    }
    names->resize(static_cast<std::size_t>(size));
    size = listxattr(path.c_str(), names->data(), names->size());
    if (size < 0) {
        return errno;
    }
    names->resize(static_cast<std::size_t>(size));
    return 0;
}

// Copies the extended attributes of the old file, open as `old` (its ACLs
// and security labels among them), to the temporary file, and none that
// it lacks of its ACL; 0, or why one could not be copied.
int copy_attributes(int descriptor, int old) {
    std::string path = descriptor_path(old);
    std::vector<char> names;
    int error = attribute_names(path, &names);
    for (std::size_t at = 0; error == 0 && at < names.size(); at += std::strlen(&names[at]) + 1) {
        const char* name = &names[at];
        ssize_t length = getxattr(path.c_str(), name, nullptr, 0);
        std::vector<char> value(static_cast<std::size_t>(length > 0 ? length : 0) + 1);
        length = getxattr(path.c_str(), name, value.data(), value.size());
        if (length < 0 ||
            fsetxattr(descriptor, name, value.data(), static_cast<std::size_t>(length), 0) != 0) {
            error = attribute_error(name);
        }
    }
    return error == 0 ? drop_inherited_acl(descriptor, names) : error;
}

// Gives the temporary file what the old file, open as `old` (of `info`),
// has besides its contents: owner and group, extended attributes, then the
// mode (which a change of owner may have cut); 0, or why it cannot.
int keep_identity(int descriptor, int old, const struct stat& info) {
    int error = keep_owner(descriptor, info);
    if (error == 0) {
        error = copy_attributes(descriptor, old);
    }
    if (error == 0 && fchmod(descriptor, info.st_mode & 07777) != 0) {
        error = errno;
    }
    return error;
}

// Gives a file made anew the owner and group of its folder (of `folder`)
// when owned_by_folder says so; 0, or why it cannot.
int take_folder_owner(int descriptor, const struct stat& folder) {
    if (!owned_by_folder(folder) || fchown(descriptor, folder.st_uid, folder.st_gid) == 0) {
        return 0;
    }
    std::string reason = std::strerror(errno);
    set_detailed_error(ERROR_OWNER_NOT_KEPT, "Not written: the new file cannot be given " +
                                                 owner_text(folder) +
                                                 ", the owner and group of its folder: " + reason);
    return ERROR_OWNER_NOT_KEPT;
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
    keep_error(file, sync_file(file->descriptor) == 0);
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

// Opens the temporary file of `file` in the folder of `place`, with all
// that the file it replaces has besides its contents; 0, or why not.
int open_temporary(NewFile* file, const Place& place) {
    file->folder = openat(place.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat folder;
    if (file->folder < 0 || fstat(file->folder, &folder) != 0) {
        return errno;
    }
    file->name = place.name;
    file->shown = place.shown;
    file->replaces = place.end >= 0;
    file->old_device = place.info.st_dev;
    file->old_inode = place.info.st_ino;
    {
        // Made and known to the clean-up in one step, so that a signal in
        // between cannot leave it behind.
        SignalsHeld signals;
        file->descriptor = make_temporary(file->folder, file->name, &file->temporary);
        if (file->descriptor >= 0) {
            set_unfinished(file->folder, file->temporary);
        }
    }
    if (file->descriptor < 0) {
        file->temporary.clear();
        return temporary_error(folder_part(place.shown));
    }
    return place.end >= 0 ? keep_identity(file->descriptor, place.end, place.info)
                          : take_folder_owner(file->descriptor, folder);
}

// How the place of a new file for `name` is walked: making the folders of
// a volume, which may not be there yet.
int walk_flags(const char* name) {
    return volume_directory(name).empty() ? WALK_ONLY : WALK_MAKING_FOLDERS;
}

// Why a replacement that was refused at the rename was: a file mounted
// over the name cannot be renamed over.
int rename_error(const NewFile& file) {
    if (errno != EBUSY) {
        return errno;
    }
    set_detailed_error(ERROR_MOUNTED, "Not replaced: " + shown_name(file.shown.c_str()) +
                                          " is a file mounted there, which cannot be replaced");
    return ERROR_MOUNTED;
}

}  // namespace

File* open_new(const char* name) {
    std::string path;
    if (!resolve(name, &path)) {
        return nullptr;
    }
    Place place;
    int error = new_place(path, walk_flags(name), &place);
    auto file = std::make_unique<NewFile>();
    if (error == 0) {
        error = open_temporary(file.get(), place);
    }
    if (error == 0) {
        file->stream = fopencookie(file.get(), "w", {nullptr, write_all, nullptr, keep_open});
        error = file->stream == nullptr ? errno : 0;
    }
    if (error == 0) {
        // Each write comes whole from a block of the writer's own: none
        // is copied into a buffer of the stream first.
        std::setvbuf(file->stream, nullptr, _IONBF, 0);
    }
    if (error != 0) {
        set_io_error(error);
        return nullptr;
    }
    return file.release();
}

bool replaces(const File* file, bool exists, std::uint64_t device, std::uint64_t inode) {
    const auto* written = dynamic_cast<const NewFile*>(file);
    if (written == nullptr || !written->replaces || !exists) {
        return written == nullptr || written->replaces == exists;
    }
    return written->old_device == device && written->old_inode == inode;
}

int check_new_file(const char* name) {
    std::string path;
    if (!resolve(name, &path)) {
        return IoErr();
    }
    Place place;
    int error = new_place(path, WALK_ONLY, &place);
    if (error == ENOENT && walk_flags(name) == WALK_MAKING_FOLDERS) {
        error = 0;  // the folders not there yet are made by the save
    }
    set_io_error(error);
    return error;
}

int NewFile::finish() {
    // The folder is synced before the rename as well, so that a folder
    // that cannot be synced is found while the old file is still there.
    bool written = finish_temporary(this);
    if (written) {
        keep_error(this, sync_file(folder) == 0);
        written = error == 0;
    }
    if (written && renameat(folder, temporary.c_str(), folder, name.c_str()) != 0) {
        error = rename_error(*this);
        written = false;
    }
    if (written) {
        unfinished_folder = -1;
        temporary.clear();
        keep_error(this, sync_file(folder) == 0);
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

void fail_sync_at(int count) { syncs_until_failure = count; }

void fix_temporary_name(const char* random) { fixed_random = random; }

}  // namespace dos
