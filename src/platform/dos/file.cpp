#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/file.h"
#include "platform/dos/read_line.h"
#include "platform/dos/replace.h"
#include "platform/dos/shown_name.h"
#include "platform/dos/volumes.h"
#include "platform/dos/walk.h"

namespace dos {

namespace {

int last_error = 0;
std::string last_detail;     // the text of the last error that names a place
std::size_t read_limit = 0;  // 0: no limit
std::size_t read_failure_at = SIZE_MAX;
bool read_failure_armed = false;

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
    file->stamp.take(file->descriptor, file->buffer, got);
    file->error = got < 0 ? errno : 0;
    last_error = file->error;
    if (got <= 0) {
        return false;
    }
    file->end = static_cast<std::size_t>(got);
    file->offset += file->end;
    // What a line lent from the buffer may be read past its end holds known
    // bytes, whatever an earlier read left there or none did.
    std::memset(file->buffer + file->end, 0, READ_SLACK);
    return true;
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

// Opens only a regular file, found by the walk, so that nothing else is
// opened at all.
File* open_old(const char* name) {
    std::string path;
    if (!resolve(name, &path)) {
        return nullptr;
    }
    Place place;
    int refused = walk(path, WALK_ONLY, &place);
    if (refused == 0) {
        refused = place.end < 0 ? ENOENT : kind_error(place.info.st_mode);
    }
    int descriptor = refused == 0 ? open_for_reading(place) : -1;
    if (refused == 0 && descriptor < 0) {
        refused = errno;
    }
    if (refused != 0) {
        last_error = refused;
        return nullptr;
    }
    return new ReadFile(descriptor, static_cast<std::uint64_t>(place.info.st_size));
}

}  // namespace

void set_io_error(int code) { last_error = code; }

void set_detailed_error(int code, const std::string& detail) {
    last_error = code;
    last_detail = detail;
}

int kind_error(unsigned mode) {
    if (S_ISREG(mode)) {
        return 0;
    }
    return S_ISDIR(mode) ? EISDIR : ERROR_NOT_A_FILE;
}

bool resolve(const char* name, std::string* path) {
    *path = host_path(name);
    if (path->empty() && on_volume(name)) {
        last_error = ERROR_NO_HOME;
        return false;
    }
    return true;
}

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

File* Open(const char* name, OpenMode mode) {
    if (mode == MODE_OLDFILE) {
        return open_old(name);
    }
    return std::strcmp(name, "*") == 0 ? open_console() : open_new(name);
}

// Kept out of FGets and ReadLine, whose quick paths then need few
// registers.
[[gnu::noinline]] char* read_line(ReadFile* in, char* buffer, int size, std::size_t* length) {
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
    *length = taken;
    return buffer;
}

// Most lines lie whole in the buffer: they take one search and one copy.
char* FGets(File* file, char* buffer, int size) {
    ReadFile* in = static_cast<ReadFile*>(file);
    const char* next = in->buffer + in->begin;
    std::size_t piece = std::min(in->end - in->begin, static_cast<std::size_t>(size - 1));
    const char* newline = static_cast<const char*>(std::memchr(next, '\n', piece));
    if (newline == nullptr) {
        std::size_t length;
        return read_line(in, buffer, size, &length);
    }
    std::size_t length = static_cast<std::size_t>(newline - next) + 1;
    std::memcpy(buffer, next, length);
    buffer[length] = '\0';
    in->begin += length;
    return buffer;
}

std::uint64_t SizeWhenOpened(File* file) { return static_cast<const ReadFile*>(file)->size_opened; }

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
        case ERROR_FOLDER_DENIED:
        case ERROR_HARD_LINKED:
        case ERROR_LINK_NOT_TRUSTED:
        case ERROR_OWNER_NOT_KEPT:
        case ERROR_ATTRIBUTE_NOT_KEPT:
        case ERROR_MOUNTED:
        case ERROR_OPEN_FILE: return last_detail.c_str();
        case ERROR_NOT_AS_CHECKED:
            return "Not replaced: another file took its place after it was checked";
        default: return std::strerror(code);
    }
}

std::string quoted_name(const char* name) {
    std::string quoted = "'";
    quoted += shown_name(name);
    quoted += "'";
    std::string host = on_volume(name) ? host_path(name) : std::string();
    return host.empty() ? quoted : quoted + " (" + shown_name(host.c_str()) + ")";
}

void limit_reads(std::size_t bytes) { read_limit = bytes; }

void fail_read_at(long offset) {
    read_failure_armed = offset >= 0;
    read_failure_at = offset >= 0 ? static_cast<std::size_t>(offset) : SIZE_MAX;
}

}  // namespace dos
