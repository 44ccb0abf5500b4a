#include "platform/dos/stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/dos/volumes.h"
#include "platform/dos/walk.h"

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

bool (*interrupted)() = nullptr;

// A 64-bit digest of the first `size` bytes of the open file `descriptor`
// (fewer when it ends before), the same however the reads cut them; else
// why not: a read failed, or a break asked the program to stop.
int digest_of(int descriptor, std::int64_t size, std::uint64_t* digest) {
    std::uint64_t hash = DIGEST_START;
    unsigned char buffer[65536];
    std::size_t kept = 0;  // bytes at the buffer's start, fewer than a word
    auto left = static_cast<std::uint64_t>(size);
    for (;;) {
        if (interrupted != nullptr && interrupted()) {
            return EINTR;
        }
        std::size_t room = sizeof buffer - kept;
        ssize_t got = read(descriptor, buffer + kept, left < room ? left : room);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return errno;
        }
        left -= static_cast<std::uint64_t>(got);
        std::size_t held = kept + static_cast<std::size_t>(got);
        std::size_t taken = got == 0 ? held : held - held % 8;
        hash = digest_step(hash, buffer, taken);
        if (got == 0) {
            *digest = hash;
            return 0;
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
    stamp.device = info.st_dev;
    stamp.inode = info.st_ino;
    stamp.size = info.st_size;
    stamp.modified_seconds = info.st_mtim.tv_sec;
    stamp.modified_nanoseconds = info.st_mtim.tv_nsec;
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
