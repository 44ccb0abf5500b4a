#include "platform/dos/stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/dos/volumes.h"

namespace dos {

namespace {

constexpr std::uint64_t DIGEST_START = 14695981039346656037ull;
constexpr std::uint64_t DIGEST_PRIME = 1099511628211ull;

// `hash` with the `count` bytes at `bytes` taken in: eight bytes a step, as
// one word, and the bytes after the last whole word one by one.
std::uint64_t digest_step(std::uint64_t hash, const unsigned char* bytes, std::size_t count) {
    std::size_t at = 0;
    for (; at + 8 <= count; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, sizeof word);
        hash = (hash ^ word) * DIGEST_PRIME;
        hash ^= hash >> 32;
    }
    for (; at < count; ++at) {
        hash = (hash ^ bytes[at]) * DIGEST_PRIME;
    }
    return hash;
}

// A 64-bit digest of the bytes of the open file `descriptor`, the same
// however the reads cut them; false when a read fails.
bool digest_of(int descriptor, std::uint64_t* digest) {
    std::uint64_t hash = DIGEST_START;
    unsigned char buffer[65536];
    std::size_t kept = 0;  // bytes at the buffer's start, fewer than a word
    for (;;) {
        ssize_t got = read(descriptor, buffer + kept, sizeof buffer - kept);
        if (got < 0) {
            return false;
        }
        std::size_t held = kept + static_cast<std::size_t>(got);
        std::size_t taken = got == 0 ? held : held - held % 8;
        hash = digest_step(hash, buffer, taken);
        if (got == 0) {
            *digest = hash;
            return true;
        }
        kept = held - taken;
        std::memmove(buffer, buffer + taken, kept);
    }
}

bool same_times(const FileStamp& a, const FileStamp& b) {
    return a.modified_seconds == b.modified_seconds &&
           a.modified_nanoseconds == b.modified_nanoseconds;
}

}  // namespace

FileStamp stamp_of(const char* name) {
    FileStamp stamp;
    std::string path = host_path(name);
    struct stat info;
    if (path.empty() || stat(path.c_str(), &info) != 0) {
        return stamp;
    }
    stamp.exists = true;
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified_seconds = info.st_mtim.tv_sec;
    stamp.modified_nanoseconds = info.st_mtim.tv_nsec;
    if (S_ISREG(info.st_mode)) {
        int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        if (descriptor >= 0) {
            stamp.digested = digest_of(descriptor, &stamp.digest);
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
    if (before.device != now.device || before.inode != now.inode) {
        return FILE_REPLACED;
    }
    bool same_bytes = before.digested == now.digested && before.digest == now.digest;
    if (before.size != now.size || !same_times(before, now) || !same_bytes) {
        return FILE_CHANGED;
    }
    return FILE_UNCHANGED;
}

}  // namespace dos
