#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/file.h"
#include "platform/dos/volumes.h"

namespace dos {

namespace {

long write_budget = -1;
int last_error = 0;
std::size_t read_limit = 0;  // 0: no limit
std::size_t read_failure_at = SIZE_MAX;
bool read_failure_armed = false;

// The temporary file of the new file opened last, until it is put in place
// or removed, where a signal handler can read it.
char unfinished[PATH_MAX + 8] = "";

// The first byte goes in last, so that a handler never sees a part of the
// name (which could name the target itself).
void set_unfinished(const std::string& path) {
    unfinished[0] = '\0';
    if (path.empty() || path.size() >= sizeof unfinished) {
        return;
    }
    std::memcpy(unfinished + 1, path.c_str() + 1, path.size());
    std::atomic_signal_fence(std::memory_order_seq_cst);
    unfinished[0] = path[0];
}

// 0 for a regular file; for anything else, why it is no file to read or replace.
int kind_error(mode_t mode) {
    if (S_ISREG(mode)) {
        return 0;
    }
    return S_ISDIR(mode) ? EISDIR : ERROR_NOT_A_FILE;
}

// The host path of `name` into `path`; false, with the error set, when the
// directory of its volume cannot be found.
bool resolve(const char* name, std::string* path) {
    *path = host_path(name);
    if (path->empty() && on_volume(name)) {
        last_error = ERROR_NO_HOME;
        return false;
    }
    return true;
}

// 0 when writing `path` may put a file there: the end of its chain of
// links is a regular file or nothing yet. Else why not.
int target_error(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return errno == ENOENT ? 0 : errno;
    }
    return kind_error(info.st_mode);
}

// Keeps the first error of a new file, when `done` says a step failed.
void keep_error(NewFile* file, bool done) {
    if (!done && file->error == 0) {
        file->error = errno != 0 ? errno : EIO;
    }
}

// The directory that holds `path`, as a name to open: "." for a name
// without a slash, "/" for one right under the root.
std::string directory_part(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that writing `name` must replace: the end of its chain of
// symbolic links (of 40 at most), or `name` itself.
std::string link_target(const std::string& name) {
    std::filesystem::path path = name;
    std::error_code error;
    for (int hops = 0;
         hops < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(path, error));
         ++hops) {
        std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error) {
            break;
        }
        path = path.parent_path() / link;
    }
    return path.string();
}

// Makes `directory` and the parents it lacks, each with mode 0700, so that
// only the user can read the files they will hold. What cannot be made is
// left for the open that follows to report.
void make_directories(const std::string& directory) {
    for (std::size_t slash = directory.find('/', 1); slash != std::string::npos;
         slash = directory.find('/', slash + 1)) {
        mkdir(directory.substr(0, slash).c_str(), 0700);
    }
    mkdir(directory.c_str(), 0700);
}

ssize_t write_all(void* cookie, const char* data, std::size_t size) {
    NewFile* file = static_cast<NewFile*>(cookie);
    if (write_budget >= 0) {
        if (static_cast<std::size_t>(write_budget) < size) {
            write_budget = 0;
            errno = ENOSPC;
            keep_error(file, false);
            return -1;
        }
        write_budget -= static_cast<long>(size);
    }
    std::size_t done = 0;
    while (done < size) {
        ssize_t written = write(file->descriptor, data + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            keep_error(file, false);
            return -1;
        }
        done += static_cast<std::size_t>(written);
    }
    return static_cast<ssize_t>(size);
}

void remove_temporary(NewFile* file) {
    unlink(file->temporary.c_str());
    file->temporary.clear();
    unfinished[0] = '\0';
}

// The descriptor is closed by Close, after it has been synced.
int keep_open(void*) { return 0; }

// Without blocking, so that a FIFO is refused at once; a regular file reads
// as it would without the flag.
File* open_old(const char* name) {
    std::string path;
    if (!resolve(name, &path)) {
        return nullptr;
    }
    int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        last_error = errno;
        return nullptr;
    }
    struct stat info;
    int refused = fstat(descriptor, &info) != 0 ? errno : kind_error(info.st_mode);
    if (refused != 0) {
        close(descriptor);
        last_error = refused;
        return nullptr;
    }
    return new ReadFile(descriptor);
}

// The size of the next read: the whole buffer, or less as the test switches
// say.
std::size_t read_size(const ReadFile* file) {
    std::size_t size = ReadFile::BUFFER_SIZE;
    if (read_limit > 0) {
        size = std::min(size, read_limit);
    }
    if (read_failure_armed && read_failure_at > file->offset &&
        read_failure_at - file->offset < size) {
        size = read_failure_at - file->offset;
    }
    return size;
}

// One read of the file, as read(2) gives it, or as the test switches make it.
ssize_t read_block(ReadFile* file) {
    if (read_failure_at == file->offset && read_failure_armed) {
        read_failure_armed = false;
        errno = EIO;
        return -1;
    }
    ssize_t got;
    do {
        got = read(file->descriptor, file->buffer, read_size(file));
    } while (got < 0 && errno == EINTR);
    return got;
}

// Reads the next block of the file; false at its end or on an error. Once
// a read failed, the file stays failed whatever later reads would give.
bool refill(ReadFile* file) {
    file->begin = 0;
    file->end = 0;
    if (file->error != 0) {
        last_error = file->error;
        return false;
    }
    ssize_t got = read_block(file);
    file->error = got < 0 ? errno : 0;
    last_error = file->error;
    if (got <= 0) {
        return false;
    }
    file->end = static_cast<std::size_t>(got);
    file->offset += file->end;
    return true;
}

// FGets for every case: a line that goes on behind the bytes in the
// buffer, one that fills `buffer`, and the end of the file.
// Kept out of FGets, whose quick path then needs few registers.
[[gnu::noinline]] char* read_line(ReadFile* in, char* buffer, int size) {
    std::size_t room = static_cast<std::size_t>(size - 1);
    std::size_t taken = 0;
    while (taken < room && (in->begin < in->end || refill(in))) {
        const char* next = in->buffer + in->begin;
        std::size_t piece = std::min(in->end - in->begin, room - taken);
        const char* newline = static_cast<const char*>(std::memchr(next, '\n', piece));
        if (newline != nullptr) {
            piece = static_cast<std::size_t>(newline - next) + 1;
        }
        std::memcpy(buffer + taken, next, piece);
        taken += piece;
        in->begin += piece;
        if (newline != nullptr) {
            break;
        }
    }
    // A line cut by a failed read is no line of the file.
    if (taken == 0 || in->error != 0) {
        return nullptr;
    }
    buffer[taken] = '\0';
    return buffer;
}

File* open_console() {
    auto file = std::make_unique<ConsoleFile>();
    file->stream = open_memstream(&file->held, &file->held_size);
    if (file->stream == nullptr) {
        last_error = errno;
        return nullptr;
    }
    return file.release();
}

File* open_new(const char* name) {
    std::string path;
    if (!resolve(name, &path)) {
        return nullptr;
    }
    std::string volume = volume_directory(name);
    if (!volume.empty()) {
        make_directories(volume);
    }
    last_error = target_error(path);
    if (last_error != 0) {
        return nullptr;
    }
    auto file = std::make_unique<NewFile>();
    file->target = link_target(path);
    std::string temporary = file->target + ".XXXXXX";
    file->descriptor = mkstemp(temporary.data());
    if (file->descriptor < 0) {
        last_error = errno;
        return nullptr;
    }
    file->temporary = temporary;
    set_unfinished(file->temporary);
    struct stat info;
    if (stat(file->target.c_str(), &info) == 0) {
        fchmod(file->descriptor, info.st_mode & 07777);
    }
    file->stream = fopencookie(file.get(), "w", {nullptr, write_all, nullptr, keep_open});
    if (file->stream == nullptr) {
        last_error = errno;
        return nullptr;
    }
    return file.release();
}

bool sync_directory(const std::string& path) {
    int directory = open(directory_part(path).c_str(), O_RDONLY | O_DIRECTORY);
    if (directory < 0) {
        return false;
    }
    bool synced = fsync(directory) == 0;
    close(directory);
    return synced;
}

// Flushes and closes the temporary file; true when everything reached it.
bool finish_temporary(NewFile* file) {
    keep_error(file, std::fflush(file->stream) == 0 && std::ferror(file->stream) == 0);
    keep_error(file, std::fclose(file->stream) == 0);
    file->stream = nullptr;
    keep_error(file, fsync(file->descriptor) == 0);
    keep_error(file, close(file->descriptor) == 0);
    file->descriptor = -1;
    return file->error == 0;
}

}  // namespace

ReadFile::~ReadFile() { close(descriptor); }

int ConsoleFile::finish() {
    bool written = std::fclose(stream) == 0;
    stream = nullptr;
    written = written && std::fwrite(held, 1, held_size, stdout) == held_size;
    written = std::fflush(stdout) == 0 && written;
    last_error = written ? 0 : errno;
    return written ? 1 : 0;
}

ConsoleFile::~ConsoleFile() {
    if (stream != nullptr) {
        std::fclose(stream);
    }
    std::free(held);
}

int NewFile::finish() {
    bool written = finish_temporary(this);
    if (written) {
        keep_error(this, rename(temporary.c_str(), target.c_str()) == 0);
        written = error == 0;
    }
    if (written) {
        temporary.clear();
        unfinished[0] = '\0';
        sync_directory(target);
    } else {
        remove_temporary(this);
    }
    last_error = error;
    return written ? 1 : 0;
}

NewFile::~NewFile() {
    if (stream != nullptr) {
        std::fclose(stream);
    }
    if (descriptor >= 0) {
        close(descriptor);
    }
    if (!temporary.empty()) {
        remove_temporary(this);
    }
}

File* Open(const char* name, OpenMode mode) {
    if (mode == MODE_OLDFILE) {
        return open_old(name);
    }
    return std::strcmp(name, "*") == 0 ? open_console() : open_new(name);
}

// Most lines lie whole in the buffer: they take one search and one copy.
char* FGets(File* file, char* buffer, int size) {
    ReadFile* in = static_cast<ReadFile*>(file);
    const char* next = in->buffer + in->begin;
    std::size_t piece = std::min(in->end - in->begin, static_cast<std::size_t>(size - 1));
    const char* newline = static_cast<const char*>(std::memchr(next, '\n', piece));
    if (newline == nullptr) {
        return read_line(in, buffer, size);
    }
    std::size_t length = static_cast<std::size_t>(newline - next) + 1;
    std::memcpy(buffer, next, length);
    buffer[length] = '\0';
    in->begin += length;
    return buffer;
}

int Close(File* file) {
    int result = file->finish();
    delete file;
    return result;
}

void Discard(File* file) { delete file; }

int IoErr() { return last_error; }

const char* error_text(int code) {
    switch (code) {
        case ERROR_NOT_A_FILE: return "Not a regular file";
        case ERROR_NO_HOME: return "No home directory: HOME is not set and the user has none";
        default: return std::strerror(code);
    }
}

std::string quoted_name(const char* name) {
    std::string quoted = std::string("'") + name + "'";
    std::string host = on_volume(name) ? host_path(name) : std::string();
    return host.empty() ? quoted : quoted + " (" + host + ")";
}

void remove_unfinished_file() {
    if (unfinished[0] != '\0') {
        unlink(unfinished);
    }
}

void fail_writes_after(long bytes) { write_budget = bytes; }

void limit_reads(std::size_t bytes) { read_limit = bytes; }

void fail_read_at(long offset) {
    read_failure_armed = offset >= 0;
    read_failure_at = offset >= 0 ? static_cast<std::size_t>(offset) : SIZE_MAX;
}

}  // namespace dos
