// The safe replacement of a file: the new contents go to a temporary file
// beside the target, which is given the target's owner, group, mode and
// extended attributes (ACLs and security labels among them) and takes the
// target's place only when every write, the sync and the close succeeded.
#pragma once

#include <cstdint>
#include <string>

#include "platform/dos/file.h"

namespace dos {

// A new file, written to a temporary file beside its target until Close
// puts it in place; deleted before, it leaves the target as it was.
struct NewFile : WrittenFile {
    ~NewFile() override;
    int finish() override;

    int descriptor = -1;
    int folder = -1;        // the target's folder, opened
    std::string temporary;  // its name in the folder; "" once put in place or removed
    std::string name;       // the target's name in the folder
    std::string shown;      // the target's path as walked, for messages
    bool replaces = false;  // whether there is a file to replace, of:
    std::uint64_t old_device = 0;
    std::uint64_t old_inode = 0;
    int error = 0;  // the first error of a write, flush, close or sync
};

// Opens a new file that will replace the file `name` names, or returns none
// with IoErr() set; see Open.
File* open_new(const char* name);

}  // namespace dos
