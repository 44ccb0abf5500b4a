#include "platform/dos/stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos/volumes.h"
#include "platform/dos/walk.h"

namespace dos {

namespace {

constexpr std::uint64_t DIGEST_PRIME = 1099511628211ull;
constexpr std::size_t WORD = 8;

// `hash` with one word taken in.
std::uint64_t take_word(std::uint64_t hash, const unsigned char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    hash = (hash ^ word) * DIGEST_PRIME;
    return hash ^ (hash >> 32);
}

// `lanes` with the whole blocks at `bytes`, `blocks` of them, taken in.
void take_blocks(std::uint64_t* lanes, const unsigned char* bytes, std::size_t blocks) {
    for (std::size_t block = 0; block < blocks; ++block, bytes += Digest::BLOCK) {
        for (std::size_t lane = 0; lane < Digest::LANES; ++lane) {
            lanes[lane] = take_word(lanes[lane], bytes + lane * WORD);
        }
    }
}

bool (*interrupted)() = nullptr;

// A 64-bit digest of the first `size` bytes of the open file `descriptor`
// (fewer when it ends before); else why not: a read failed, or a break
// asked the program to stop.
int digest_of(int descriptor, std::int64_t size, std::uint64_t* digest) {
    Digest taken;
    unsigned char buffer[65536];
    auto left = static_cast<std::uint64_t>(size);
    for (;;) {
        if (interrupted != nullptr && interrupted()) {
            return EINTR;
        }
        ssize_t got = read(descriptor, buffer, left < sizeof buffer ? left : sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        if (got == 0) {
            *digest = taken.value();
            return 0;
        }
        left -= static_cast<std::uint64_t>(got);
        taken.take(buffer, static_cast<std::size_t>(got));
    }
}

// The stamp of the file stamped as it was read, once it is closed.
bool next_read_stamped = false;
FileStamp read_stamp;

// What the status `info` tells into `stamp`.
void take_status(const struct stat& info, FileStamp* stamp) {
    stamp->device = info.st_dev;
    stamp->inode = info.st_ino;
    stamp->size = info.st_size;
    stamp->modified_seconds = info.st_mtim.tv_sec;
    stamp->modified_nanoseconds = info.st_mtim.tv_nsec;
}

bool same_times(const FileStamp& a, const FileStamp& b) {
    return a.modified_seconds == b.modified_seconds &&
           a.modified_nanoseconds == b.modified_nanoseconds;
}

}  // namespace

void Digest::take(const unsigned char* bytes, std::size_t count) {
    if (kept_count_ > 0) {
        std::size_t filled = std::min(BLOCK - kept_count_, count);
        std::memcpy(kept_ + kept_count_, bytes, filled);
        kept_count_ += filled;
        bytes += filled;
        count -= filled;
        if (kept_count_ < BLOCK) {
            return;
        }
        take_blocks(lanes_, kept_, 1);
        kept_count_ = 0;
    }
    take_blocks(lanes_, bytes, count / BLOCK);
    kept_count_ = count % BLOCK;
    std::memcpy(kept_, bytes + count - kept_count_, kept_count_);
}

// The lanes folded into one, then the words and the bytes behind the last
// whole block, one by one.
std::uint64_t Digest::value() const {
    std::uint64_t hash = lanes_[0];
    for (std::size_t lane = 1; lane < LANES; ++lane) {
        hash = take_word(hash, reinterpret_cast<const unsigned char*>(&lanes_[lane]));
    }
    std::size_t at = 0;
    for (; at + WORD <= kept_count_; at += WORD) {
        hash = take_word(hash, kept_ + at);
    }
    for (; at < kept_count_; ++at) {
        hash = (hash ^ kept_[at]) * DIGEST_PRIME;
    }
    return hash;
}

void ReadStamp::start(int descriptor) {
    taken_any_ = true;
    on_ = next_read_stamped;
    next_read_stamped = false;
    if (!on_) {
        return;
    }
    struct stat info;
    stamp_.exists = true;
    if (fstat(descriptor, &info) != 0) {
        stamp_.error = errno;
        ended_ = true;
        return;
    }
    take_status(info, &stamp_);
}

// As stamp_of, the digest takes no more than the bytes the file had at its
// first read. The reader's errno stays as the read left it.
void ReadStamp::take_stamped(int descriptor, const char* bytes, ssize_t got) {
    int error = errno;
    if (!taken_any_) {
        start(descriptor);
        errno = error;
    }
    if (ended_) {
        return;
    }
    if (got < 0) {
        stamp_.error = error;
        ended_ = true;
        return;
    }
    auto left = static_cast<std::uint64_t>(stamp_.size) - digested_bytes_;
    auto count = std::min(left, static_cast<std::uint64_t>(got));
    digest_.take(reinterpret_cast<const unsigned char*>(bytes), count);
    digested_bytes_ += count;
    if (got == 0 || digested_bytes_ == static_cast<std::uint64_t>(stamp_.size)) {
        stamp_.digested = true;
        stamp_.digest = digest_.value();
        ended_ = true;
    }
}

ReadStamp::~ReadStamp() {
    if (on_) {
        read_stamp = stamp_;
    }
}

void stamp_next_read() {
    next_read_stamped = true;
    read_stamp = FileStamp();
}

FileStamp last_read_stamp() { return read_stamp; }

FileStamp stamp_of(const char* name) {
    FileStamp stamp;
    std::string path = host_path(name);
    Place place;
    int error = path.empty() ? ENOENT : walk(path, WALK_ONLY, &place);
    if (error == ENOENT || error == ENOTDIR || (error == 0 && place.end < 0)) {
        return stamp;
    }
    stamp.exists = true;
    stamp.error = error;
    if (error != 0) {
        return stamp;
    }
    const struct stat& info = place.info;
    take_status(info, &stamp);
    if (S_ISREG(info.st_mode)) {
        int descriptor = open_for_reading(place);
        stamp.error = descriptor < 0 ? errno : digest_of(descriptor, info.st_size, &stamp.digest);
        stamp.digested = stamp.error == 0;
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
    return stamp;
}

FileChange change_between(const FileStamp& before, const FileStamp& now) {
    if (before.exists != now.exists) {
        return now.exists ? FILE_CREATED : FILE_REMOVED;
    }
    if (!now.exists) {
        return FILE_UNCHANGED;
    }
    if (now.error != 0 && before.error == 0) {
        return FILE_UNREADABLE;
    }
    if (before.device != now.device || before.inode != now.inode) {
        return FILE_REPLACED;
    }
    bool same_bytes = before.digested == now.digested && before.digest == now.digest;
    if (before.size != now.size || !same_times(before, now) || !same_bytes) {
        return FILE_CHANGED;
    }
    return FILE_UNCHANGED;
}

void interrupt_digests_with(bool (*stop)()) { interrupted = stop; }

}  // namespace dos
