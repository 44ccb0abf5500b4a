// What a file was at a moment, to tell later whether someone else changed
// it meanwhile: whether it existed, which file it was (device and inode),
// its size and modification time, and a digest of its bytes, which tells
// a change that the others cannot (one within the time's resolution that
// kept the size).
#pragma once

#include <cstdint>

namespace dos {

struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modified_seconds = 0;
    std::int64_t modified_nanoseconds = 0;
    bool digested = false;  // false when the bytes could not be read
    std::uint64_t digest = 0;
    int error = 0;  // why the file there could not be looked at or read whole, or 0
};

// How a file differs from an earlier stamp of it.
enum FileChange {
    FILE_UNCHANGED,
    FILE_CHANGED,     // the same file with other contents or times
    FILE_REPLACED,    // another file under the name
    FILE_REMOVED,     // there before, gone now
    FILE_CREATED,     // not there before, there now
    FILE_UNREADABLE,  // there, but it cannot be read now to tell
};

// The stamp of the file that `name` (a volume name or a host path) stands
// for now, through the symbolic links that Open follows. A file that is not
// there, or whose volume cannot be found, gives a stamp that says so. Only
// a regular file is read, and only as many bytes as it had when opened.
FileStamp stamp_of(const char* name);

// From now on a stamp stops reading a file as soon as `stop` returns true
// (a break arrived), with the file's error EINTR; none: it never stops.
void interrupt_digests_with(bool (*stop)());

// How `now` differs from `before`, two stamps of one name.
FileChange change_between(const FileStamp& before, const FileStamp& now);

}  // namespace dos
