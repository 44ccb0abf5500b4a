// The walk of a path by descriptor: each name on the way is looked up once,
// in the folder opened before it, without following a symbolic link. A link
// met on the way is read where it stands and, run as root, followed only
// when it belongs to root or to the owner of what it names (the rule the
// kernel applies to links in shared folders); its target is walked the same
// way. What the walk opened stays what it was whatever is renamed meanwhile,
// so that a save and a read use what was checked and nothing else.
#pragma once

#include <sys/stat.h>

#include <string>

namespace dos {

// Where a path leads: the folder that holds its end, and the end, if there.
struct Place {
    Place() = default;
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;
    ~Place();

    int folder = -1;                   // the folder, opened only to be walked from (O_PATH)
    std::string name;                  // the end's name in it
    std::string shown;                 // the end's path as walked, for messages
    int end = -1;                      // the end itself, not followed (O_PATH); -1 when not there
    struct stat info = {};             // of the end, when there
    bool through_system_link = false;  // reached through /proc/self/fd/N and the like
};

enum WalkFlags {
    WALK_ONLY = 0,
    WALK_MAKING_FOLDERS = 1,  // folders missing on the way are made, mode 0700
};

// Walks `path` (absolute, or from the current directory) to `place`; 0, or
// why not: a system error, or ERROR_LINK_NOT_TRUSTED with the link named.
// A missing end is no error; a missing folder on the way is ENOENT unless
// it may be made. A folder that root makes in another user's folder is
// given that user and the folder's group.
int walk(const std::string& path, int flags, Place* place);

// The end of `place`, a regular file, opened anew for reading, without
// blocking and without becoming a controlling terminal, and only while its
// name still stands for that file (or, reached through one of the system's
// links, as that link stands for it); -1 with errno set (EAGAIN when
// another file took the name meanwhile).
int open_for_reading(const Place& place);

// A path that names the very file the descriptor `descriptor` is open on,
// for the calls that take a path only (extended attributes of an O_PATH
// descriptor).
std::string descriptor_path(int descriptor);

// The owner and group that a new file or folder that this process makes in
// the folder of `folder` (its status) must be given: the folder's, when the
// process runs as root and the folder is another user's; else its own.
bool owned_by_folder(const struct stat& folder);

}  // namespace dos
