// What an open file is, for the file services.
#pragma once

#include <cstdio>
#include <string>

#include "platform/dos/dos.h"

namespace dos {

struct File {
    std::FILE* stream = nullptr;
    OpenMode mode = MODE_OLDFILE;
    bool console = false;
    int descriptor = -1;
    std::string temporary;  // a new file until it is put in place
    std::string target;     // the file a new file replaces
};

}  // namespace dos
