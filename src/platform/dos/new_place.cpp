#include "platform/dos/new_place.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/file.h"
#include "platform/dos/shown_name.h"

namespace dos {

namespace {

// Another name of the file `info` in `folder` (open for reading) than
// `name`, or "".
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
int hard_link_error(const Place& place) {
    int folder = openat(place.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::string other = folder >= 0 ? other_name(folder, place.name, place.info) : "";
    if (folder >= 0) {
        close(folder);
    }
    std::string names = other.empty()
                            ? std::to_string(place.info.st_nlink) + " names (hard links)"
                            : "another name, " +
                                  shown_name((folder_part(place.shown) + "/" + other).c_str()) +
                                  " (a hard link),";
    set_detailed_error(ERROR_HARD_LINKED, "Not replaced: the file has " + names +
                                              " which a save would leave with the old contents");
    return ERROR_HARD_LINKED;
}

// The mount a descriptor's file lies on, or 0 when the system cannot say.
std::uint64_t mount_of(int descriptor) {
    struct statx info = {};
    if (statx(descriptor, "", AT_EMPTY_PATH, STATX_MNT_ID, &info) != 0 ||
        (info.stx_mask & STATX_MNT_ID) == 0) {
        return 0;
    }
    return info.stx_mnt_id;
}

// A file mounted over the name (a bind mount) cannot be renamed over.
int mounted_error(const Place& place) {
    std::uint64_t file = mount_of(place.end);
    if (file == 0 || file == mount_of(place.folder)) {
        return 0;
    }
    set_detailed_error(ERROR_MOUNTED, "Not replaced: " + shown_name(place.shown.c_str()) +
                                          " is a file mounted there, which cannot be replaced");
    return ERROR_MOUNTED;
}

// A folder that only takes new names would keep the temporary file: it
// could neither be renamed over the old file nor removed.
int append_only_error(const Place& place) {
    int folder = openat(place.folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    int attributes = 0;
    bool append_only = folder >= 0 && ioctl(folder, FS_IOC_GETFLAGS, &attributes) == 0 &&
                       (attributes & FS_APPEND_FL) != 0;
    if (folder >= 0) {
        close(folder);
    }
    if (!append_only) {
        return 0;
    }
    set_detailed_error(ERROR_FOLDER_DENIED,
                       "Not replaced: the folder " + shown_name(folder_part(place.shown).c_str()) +
                           " is append-only, so a new file could neither take the old one's place "
                           "nor be removed");
    return ERROR_FOLDER_DENIED;
}

// A file reached through one of the system's links to open files has no
// folder of its own that a new file could be renamed in.
int open_file_error(const Place& place) {
    set_detailed_error(ERROR_OPEN_FILE, "Not replaced: " + shown_name(place.shown.c_str()) +
                                            " stands for a file open in a process, which a save "
                                            "cannot replace");
    return ERROR_OPEN_FILE;
}

}  // namespace

std::string folder_part(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

int new_place(const std::string& path, int flags, Place* place) {
    int error = walk(path, flags, place);
    if (error == 0 && place->end >= 0) {
        error = kind_error(place->info.st_mode);
    }
    if (error == 0 && place->through_system_link) {
        error = open_file_error(*place);
    }
    if (error == 0 && place->end >= 0 && place->info.st_nlink > 1) {
        error = hard_link_error(*place);
    }
    if (error == 0 && place->end >= 0) {
        error = mounted_error(*place);
    }
    return error == 0 ? append_only_error(*place) : error;
}

}  // namespace dos
