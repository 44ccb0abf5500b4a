// The files that a call of the command line reads and writes, as the
// editor's Save and Use write them, with what it needs to write them among
// others: a lock that other calls of the command line wait for, and the
// stamps that tell whether someone else changed a file since it was read.
#pragma once

#include <sys/stat.h>

#include <ctime>
#include <string>
#include <vector>

#include "platform/dos/stamp.h"

// What a file's inode tells of it, through its links: which file it is, its
// size, and its modification and change times. The change time is the
// kernel's own: every write moves it, and no one can set it back.
struct InodeTimes {
    bool exists = false;
    bool local = false;  // on a file system whose times are this machine's clock
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec changed = {};
};

struct TargetFile {
    explicit TargetFile(const char* name) : name(name) {}

    const char* name;
    dos::FileStamp stamp;  // when it was read
    InodeTimes times;      // taken just before the stamp
    timespec taken = {};   // the clock's time then
};

struct PrefsFiles {
    const char* source;               // the file read
    std::vector<TargetFile> targets;  // the files written, in order
    std::vector<int> locks;           // the descriptors of the locked folders
};

// The files of a call: `file` alone, or ENV: alone (`use`), or ENVARC: and
// ENV: in this order.
PrefsFiles prefs_files(const char* file, bool use);

// Takes the lock of each target's folder that is there, waiting for other
// calls that hold it, so that calls of the command line take their turns.
// Editors take no lock: the stamps are what tells their saves.
void lock_folders(PrefsFiles* files);

// Gives the locks back.
void unlock_folders(PrefsFiles* files);

// Takes the stamp of each target.
void stamp_targets(PrefsFiles* files);

// Whether a target is not there yet, so that writing makes it.
bool target_missing(const PrefsFiles& files);

// The first target that someone else changed since its stamp, or none. A
// target on a local file system whose inode tells the same as at its
// stamp, and whose last change lies well before the stamp (more than a few
// ticks of the kernel's coarse clock, which times a change), cannot have
// been written since: every write would have moved its change time. Its
// bytes are then not read again; otherwise the stamps tell.
inline constexpr long SETTLED_NANOSECONDS = 50'000'000;
const TargetFile* changed_target(const PrefsFiles& files);

// Why `name` could not be written as a save writes it (a link that a save
// run as root does not follow, say), or "", found without writing anything.
std::string write_refusal(const char* name);

// The bytes of the file `name` given on the command line, or of standard
// input for "-", into `text`. Returns "", or why they cannot be read.
std::string read_input(const char* name, std::string* text);

// The bytes of `name` (a volume name or a host path), or "" when it cannot
// be read.
std::string file_text(const char* name);

// The bytes the writer would write for the model, into `text`. Returns "",
// or why they cannot be had.
std::string written_text(std::string* text);
