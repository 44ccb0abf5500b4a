// Where a new file may go: its target walked (walk.h) and checked before
// anything is written, so that a refused save leaves nothing behind.
#pragma once

#include <string>

#include "platform/dos/walk.h"

namespace dos {

// Walks `path` to the place of a new file and checks it: 0, or why a new
// file may not replace what is there (with the place named). The end must
// be a regular file of one name that is not mounted there, or nothing yet;
// the folder must let a file be renamed and removed in it.
int new_place(const std::string& path, int flags, Place* place);

// The folder of a path as walked: "." for a name without a slash, "/" for
// one right under the root.
std::string folder_part(const std::string& path);

}  // namespace dos
