#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos/dos.h"
#include "platform/dos/file.h"
#include "platform/dos/volumes.h"

namespace dos {

namespace {

long write_budget = -1;

std::string directory_part(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that writing `path` must replace: the end of its chain of
// symbolic links, or `path` itself.
std::string link_target(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info;
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return path;
        }
        char link[PATH_MAX];
        ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
        if (length < 0) {
            return path;
        }
        link[length] = '\0';
        path = link[0] == '/' ? std::string(link) : directory_part(path) + "/" + link;
    }
    return path;
}

void make_directories(const std::string& directory) {
    for (std::size_t slash = directory.find('/', 1); slash != std::string::npos;
         slash = directory.find('/', slash + 1)) {
        mkdir(directory.substr(0, slash).c_str(), 0700);
    }
    mkdir(directory.c_str(), 0700);
}

ssize_t write_all(void* cookie, const char* data, std::size_t size) {
    if (write_budget >= 0) {
        if (static_cast<std::size_t>(write_budget) < size) {
            write_budget = 0;
            errno = ENOSPC;
            return -1;
        }
        write_budget -= static_cast<long>(size);
    }
    int descriptor = *static_cast<int*>(cookie);
    std::size_t done = 0;
    while (done < size) {
        ssize_t written = write(descriptor, data + done, size - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return -1;
        }
        done += static_cast<std::size_t>(written);
    }
    return static_cast<ssize_t>(size);
}

// The descriptor is closed by Close, after it has been synced.
int keep_open(void*) { return 0; }

File* open_old(const char* name) {
    int descriptor = open(host_path(name).c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat info;
    if (fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(descriptor);
        return nullptr;
    }
    ReadFile* file = new ReadFile;
    file->descriptor = descriptor;
    return file;
}

// Reads the next block of the file; false at its end or on an error.
bool refill(ReadFile* file) {
    ssize_t got;
    do {
        got = read(file->descriptor, file->buffer, ReadFile::BUFFER_SIZE);
    } while (got < 0 && errno == EINTR);
    file->begin = 0;
    file->end = got > 0 ? static_cast<std::size_t>(got) : 0;
    return got > 0;
}

File* open_console() {
    File* file = new File;
    file->stream = stdout;
    file->mode = MODE_NEWFILE;
    file->console = true;
    return file;
}

File* open_new(const char* name) {
    std::string volume = volume_directory(name);
    if (!volume.empty()) {
        make_directories(volume);
    }
    File* file = new File;
    file->mode = MODE_NEWFILE;
    file->target = link_target(host_path(name));
    file->temporary = file->target + ".XXXXXX";
    file->descriptor = mkstemp(file->temporary.data());
    if (file->descriptor < 0) {
        delete file;
        return nullptr;
    }
    struct stat info;
    if (stat(file->target.c_str(), &info) == 0) {
        fchmod(file->descriptor, info.st_mode & 07777);
    }
    file->stream = fopencookie(&file->descriptor, "w", {nullptr, write_all, nullptr, keep_open});
    if (file->stream == nullptr) {
        close(file->descriptor);
        unlink(file->temporary.c_str());
        delete file;
        return nullptr;
    }
    return file;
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
bool finish_temporary(File* file) {
    bool written = std::fflush(file->stream) == 0 && std::ferror(file->stream) == 0;
    written = std::fclose(file->stream) == 0 && written;
    written = fsync(file->descriptor) == 0 && written;
    return close(file->descriptor) == 0 && written;
}

int close_new(File* file) {
    bool written = finish_temporary(file);
    written = written && rename(file->temporary.c_str(), file->target.c_str()) == 0;
    if (written) {
        sync_directory(file->target);
    } else {
        unlink(file->temporary.c_str());
    }
    return written ? 1 : 0;
}

}  // namespace

File* Open(const char* name, OpenMode mode) {
    if (mode == MODE_OLDFILE) {
        return open_old(name);
    }
    return std::strcmp(name, "*") == 0 ? open_console() : open_new(name);
}

char* FGets(File* file, char* buffer, int size) {
    ReadFile* in = static_cast<ReadFile*>(file);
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
    if (taken == 0) {
        return nullptr;
    }
    buffer[taken] = '\0';
    return buffer;
}

int Close(File* file) {
    int result = 1;
    if (file->console) {
        result = std::fflush(file->stream) == 0 && std::ferror(file->stream) == 0;
    } else if (file->mode == MODE_NEWFILE) {
        result = close_new(file);
    } else {
        close(file->descriptor);
        delete static_cast<ReadFile*>(file);
        return result;
    }
    delete file;
    return result;
}

void Discard(File* file) {
    if (file->console) {
        std::fflush(file->stream);
    } else {
        finish_temporary(file);
        unlink(file->temporary.c_str());
    }
    delete file;
}

void fail_writes_after(long bytes) { write_budget = bytes; }

}  // namespace dos
