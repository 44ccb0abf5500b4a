/*
 * Keeps two stamps for each of two preferences files, the state the editor knows and the state the
 * latest check found, and words the difference between them as a line for the person. The known
 * stamp has to be taken first; change_of_prefs_file then stores the found one, which the save
 * reads through checked_stamp_of_prefs_file or accept_change_of_prefs_file makes the known one. A
 * name outside the table changes nothing and gives an empty or null result.
 */
#include "gui/changed_files.h"

#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/stamp.h"
#include "prefsfile/prefs_files.h"

namespace {

struct Remembered {
    const char* file;
    const char* since;  // since when the editor knows it, for the message
    dos::FileStamp stamp;
    bool read_whole = true;  // false when the editor read only a part of it
    dos::FileStamp found;    // what change_of_prefs_file found last
};

// The stamps of the two files, as the editor last knew them.
Remembered remembered[] = {
    {PREFS_PERMANENT, "since the editor started", {}, true, {}},
    {PREFS_IN_USE, "since the editor read it", {}, true, {}},
};

// Compares the characters, not the pointers, so a caller may pass its own copy of a name.
Remembered* remembered_of(const char* file) {
    for (Remembered& entry : remembered) {
        if (std::strcmp(entry.file, file) == 0) {
            return &entry;
        }
    }
    return nullptr;
}

// Words only the changes that have a verb; change_of_prefs_file deals with the unchanged and the
// unreadable file before it gets here.
const char* change_text(dos::FileChange change) {
    switch (change) {
        case dos::FILE_CHANGED: return "was changed";
        case dos::FILE_REPLACED: return "was replaced by another file";
        case dos::FILE_REMOVED: return "was removed";
        case dos::FILE_CREATED: return "was created";
        default: return "";
    }
}

}  // namespace

void remember_prefs_files() {
    for (Remembered& entry : remembered) {
        entry.read_whole = true;
    }
    remembered_of(PREFS_PERMANENT)->stamp = dos::stamp_of(PREFS_PERMANENT);
    // Has to come before the file in use is read, as remember_prefs_file_read later picks up the
    // stamp of that reading.
    dos::stamp_next_read();
}

void remember_prefs_file_read() {
    dos::FileStamp read = dos::last_read_stamp();
    // A digested stamp describes the very reading the editor made, so a change made just after it
    // still shows as a difference.
    remembered_of(PREFS_IN_USE)->stamp = read.digested ? read : dos::stamp_of(PREFS_IN_USE);
}

void remember_prefs_file(const char* file) {
    if (Remembered* entry = remembered_of(file)) {
        entry->stamp = dos::stamp_of(file);
        entry->read_whole = true;
    }
}

void note_prefs_file_not_read_whole(const char* file) {
    if (Remembered* entry = remembered_of(file)) {
        entry->read_whole = false;
    }
}

std::string change_of_prefs_file(const char* file) {
    Remembered* entry = remembered_of(file);
    if (entry == nullptr) {
        return "";
    }
    // Stored ahead of the early returns, so that a save or an acceptance after any answer works
    // with this check.
    entry->found = dos::stamp_of(file);
    std::string name = dos::quoted_name(file);
    // Tested before the stamps are compared: a file read in part is reported even when nobody
    // touched it.
    if (!entry->read_whole) {
        return name + " was not read whole: a read failed when the editor started.\n";
    }
    dos::FileChange change = dos::change_between(entry->stamp, entry->found);
    if (change == dos::FILE_UNCHANGED) {
        return "";
    }
    if (change == dos::FILE_UNREADABLE) {
        return name + " cannot be read to tell whether it was changed " + entry->since + ": " +
               dos::error_text(entry->found.error) + ".\n";
    }
    return name + " " + change_text(change) + " " + entry->since + ".\n";
}

const dos::FileStamp* checked_stamp_of_prefs_file(const char* file) {
    Remembered* entry = remembered_of(file);
    // Points into the table, so the next check of the same file changes what the caller sees.
    return entry != nullptr ? &entry->found : nullptr;
}

void accept_change_of_prefs_file(const char* file) {
    if (Remembered* entry = remembered_of(file)) {
        entry->stamp = entry->found;
        // Without this, the check that write_files repeats after the answer would report the
        // partial read again and the question would never end.
        entry->read_whole = true;
    }
}
