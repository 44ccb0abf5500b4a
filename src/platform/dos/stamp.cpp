#include "platform/dos/stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/dos/volumes.h"

namespace dos {

namespace {

// The 64-bit FNV-1a digest of the bytes of the open file `descriptor`;
// false when a read fails.
bool digest_of(int descriptor, std::uint64_t* digest) {
    std::uint64_t hash = 14695981039346656037ull;
    unsigned char buffer[65536];
    for (;;) {
        ssize_t got = read(descriptor, buffer, sizeof buffer);
        if (got == 0) {
            *digest = hash;
            return true;
        }
        if (got < 0) {
            return false;
        }
        for (ssize_t i = 0; i < got; ++i) {
            hash = (hash ^ buffer[i]) * 1099511628211ull;
        }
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
