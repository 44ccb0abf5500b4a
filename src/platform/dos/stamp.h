// What a file was at a moment, to tell later whether someone else changed
// it meanwhile: whether it existed, which file it was (device and inode),
// its size and modification time, and a digest of its bytes, which tells
// a change that the others cannot (one within the time's resolution that
// kept the size).
#pragma once

#include <sys/types.h>

#include <cstddef>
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

// The digest of a stamp: a 64-bit digest of bytes taken in pieces cut
// anywhere, the same however they are cut. It takes them in blocks of eight
// words, each word of a block into a lane of its own, so that the lanes'
// steps overlap.
class Digest {
public:
    // Takes in the `count` bytes at `bytes`, behind those taken before.
    void take(const unsigned char* bytes, std::size_t count);
    // The digest of every byte taken so far.
    std::uint64_t value() const;

    static constexpr std::size_t LANES = 8;
    static constexpr std::size_t BLOCK = LANES * 8;

private:
    // Each lane starts from its own value.
    static constexpr std::uint64_t START = 14695981039346656037ull;
    static constexpr std::uint64_t LANE_STEP = 0x9e3779b97f4a7c15ull;
    std::uint64_t lanes_[LANES] = {START,
                                   START ^ LANE_STEP,
                                   START ^ 2 * LANE_STEP,
                                   START ^ 3 * LANE_STEP,
                                   START ^ 4 * LANE_STEP,
                                   START ^ 5 * LANE_STEP,
                                   START ^ 6 * LANE_STEP,
                                   START ^ 7 * LANE_STEP};
    unsigned char kept_[BLOCK] = {};  // the bytes behind the last whole block
    std::size_t kept_count_ = 0;
};

// The stamp of a file taken as it is read once, so that it need not be
// read a second time for its stamp: the file's status when its first read
// is made, and the digest of its bytes as the reads give them. Only the
// file opened first after stamp_next_read is stamped; the others cost
// nothing. Its stamp is handed to last_read_stamp when the file is closed.
class ReadStamp {
public:
    ReadStamp() = default;
    ReadStamp(const ReadStamp&) = delete;
    ReadStamp& operator=(const ReadStamp&) = delete;
    ~ReadStamp();

    // Takes in one read of the open file `descriptor`, which gave `got`
    // bytes at `bytes` (0: its end; below 0: it failed, with errno set).
    void take(int descriptor, const char* bytes, ssize_t got) {
        if (!taken_any_ || on_) {
            take_stamped(descriptor, bytes, got);
        }
    }

private:
    void take_stamped(int descriptor, const char* bytes, ssize_t got);
    void start(int descriptor);

    bool taken_any_ = false;
    bool on_ = false;     // this file is the one stamped
    bool ended_ = false;  // its digest is whole, or a read failed
    std::uint64_t digested_bytes_ = 0;
    Digest digest_;
    FileStamp stamp_;
};

// The next file opened for reading is stamped as it is read (ReadStamp),
// and the stamp of a file read before is forgotten.
void stamp_next_read();

// The stamp of the file stamped as it was read, once it is closed: the
// same as stamp_of would have given for that file at its first read when
// it was read through to its end (or to the size it had then); without a
// digest when it was not, with the error of a read that failed. A stamp
// that says no file exists when no file was stamped since stamp_next_read.
FileStamp last_read_stamp();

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
