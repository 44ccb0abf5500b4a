// The writer of the preferences file.
#pragma once

#include <string>

#include "platform/dos/stamp.h"

// Why a save failed.
struct SaveReport {
    int error = 0;         // the file's error (dos::IoErr), or 0
    std::string overlong;  // what would make a line too long for the reader, or ""
};

// Writes the whole model and the setting controls into `file_name`, always
// complete and in the same order. The previous file stays as it was unless
// every line was written and the file was put in place. Returns 1 when all
// of that succeeded, 0 when anything failed (a value would make a line
// longer than the reader takes whole, the file could not be opened, or a
// write or the close failed); then
// `report`, when given, says why.
//
// With `checked`, the stamp the caller took of the file right before, the
// file is written over only when it is still that file (or still none);
// else the save fails with dos::ERROR_NOT_AS_CHECKED, writing nothing.
int save_prefs(const char* file_name, SaveReport* report = nullptr,
               const dos::FileStamp* checked = nullptr);

// The reason of a failed save, for a message.
std::string save_failure_reason(const SaveReport& report);
