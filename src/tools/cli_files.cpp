/*
 * Picks the files that a call reads and writes, and guards them against other writers. A
 * PrefsFiles carries the state: lock_folders and unlock_folders fill and empty its locks, and
 * stamp_targets records what target_missing and changed_target later judge by, so it must run
 * before them. The rest reads input and files whole, and gets the writer's output for the model by
 * saving it to a temporary folder.
 */
#include "tools/cli_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/volumes.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_files.h"
#include "prefsfile/save_prefs.h"

namespace {

// The folder of a host path.
std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    // For '/prefs' the part before the slash is empty, so the root is named outright; '/a/prefs'
    // gives '/a'.
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file systems that time a change with this machine's clock: a file on
// one of them changed after a moment has a change time after that moment,
// less a tick of the kernel's coarse clock.
bool on_local_file_system(const std::string& path) {
    constexpr unsigned long LOCAL[] = {0xEF53 /* ext2/3/4 */, 0x58465342 /* xfs */,
                                       0x9123683E /* btrfs */, 0x01021994 /* tmpfs */};
    struct statfs system;
    // A file system that cannot be asked counts as not local, which only means that changed_target
    // compares stamps.
    if (statfs(path.c_str(), &system) != 0) {
        return false;
    }
    for (unsigned long type : LOCAL) {
        if (static_cast<unsigned long>(system.f_type) == type) {
            return true;
        }
    }
    return false;
}

InodeTimes inode_times_of(const char* name) {
    std::string path = dos::host_path(name);
    struct stat status;
    if (path.empty() || stat(path.c_str(), &status) != 0) {
        return {};
    }
    InodeTimes times;
    times.exists = true;
    times.local = on_local_file_system(path);
    times.device = status.st_dev;
    times.inode = status.st_ino;
    times.size = status.st_size;
    times.modified = status.st_mtim;
    times.changed = status.st_ctim;
    return times;
}

// The second term may be negative: from 1 s 900,000,000 ns to 2 s 100,000,000 ns it is
// 1,000,000,000 - 800,000,000 = 200,000,000.
long long nanoseconds_between(const timespec& from, const timespec& to) {
    return (static_cast<long long>(to.tv_sec) - from.tv_sec) * 1'000'000'000LL +
           (to.tv_nsec - from.tv_nsec);
}

bool same_time(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool same_times(const InodeTimes& a, const InodeTimes& b) {
    return a.exists == b.exists && a.local == b.local && a.device == b.device &&
           a.inode == b.inode && a.size == b.size && same_time(a.modified, b.modified) &&
           same_time(a.changed, b.changed);
}

}  // namespace

// `file` wins over `use`. The names are kept as pointers, so `file` must outlive the result.
PrefsFiles prefs_files(const char* file, bool use) {
    if (file != nullptr) {
        return {file, {TargetFile{file}}, {}};
    }
    if (use) {
        return {PREFS_IN_USE, {TargetFile{PREFS_IN_USE}}, {}};
    }
    return {PREFS_IN_USE, {TargetFile{PREFS_PERMANENT}, TargetFile{PREFS_IN_USE}}, {}};
}

void lock_folders(PrefsFiles* files) {
    for (const TargetFile& target : files->targets) {
        std::string path = dos::host_path(target.name);
        if (path.empty()) {
            continue;
        }
        // Closed on exec, so that a program started meanwhile does not inherit the descriptor and
        // hold the lock on.
        int folder = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            continue;
        }
        // A signal can break off the wait, which is then taken up again.
        while (flock(folder, LOCK_EX) != 0 && errno == EINTR) {
        }
        files->locks.push_back(folder);
    }
}

void unlock_folders(PrefsFiles* files) {
    // Closing the descriptor gives up its lock. The list is cleared so that a second call does not
    // close numbers that may since belong to other files.
    for (int folder : files->locks) {
        close(folder);
    }
    files->locks.clear();
}

void stamp_targets(PrefsFiles* files) {
    for (TargetFile& target : files->targets) {
        // The clock is read first, so a write after it has a change time near or past `taken` and
        // the target does not count as settled. The inode is read before the stamp, so a write
        // between the two shows as a changed inode and leaves the answer to the stamps.
        clock_gettime(CLOCK_REALTIME, &target.taken);
        target.times = inode_times_of(target.name);
        target.stamp = dos::stamp_of(target.name);
    }
}

bool target_missing(const PrefsFiles& files) {
    for (const TargetFile& target : files.targets) {
        if (!target.stamp.exists) {
            return true;
        }
    }
    return false;
}

const TargetFile* changed_target(const PrefsFiles& files) {
    for (const TargetFile& target : files.targets) {
        // A change at 10.00 s is settled for a stamp at 10.20 s, 200,000,000 ns later, but not for
        // one at 10.02 s, where a further write might get the same change time. A target that was
        // missing is never settled.
        bool settled =
            target.times.exists && target.times.local &&
            nanoseconds_between(target.times.changed, target.taken) > SETTLED_NANOSECONDS;
        if (settled && same_times(target.times, inode_times_of(target.name))) {
            continue;
        }
        if (dos::change_between(target.stamp, dos::stamp_of(target.name)) != dos::FILE_UNCHANGED) {
            return &target;
        }
    }
    return nullptr;
}

std::string write_refusal(const char* name) {
    int error = dos::check_new_file(name);
    return error == 0 ? "" : dos::error_text(error);
}

std::string read_input(const char* name, std::string* text) {
    bool standard_input = std::strcmp(name, "-") == 0;
    std::FILE* file = standard_input ? stdin : std::fopen(name, "rb");
    if (file == nullptr) {
        return "cannot open " + dos::quoted_name(name) + ": " + std::strerror(errno);
    }
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text->append(buffer, got);
    }
    // Asked before the file is closed, as the stream is gone afterwards. On a failure `text` keeps
    // what was read until then.
    bool failed = std::ferror(file) != 0;
    if (!standard_input) {
        std::fclose(file);
    }
    return failed ? "cannot read " + dos::quoted_name(name) : "";
}

// An empty file and one that cannot be opened both give "", so the result does not tell them
// apart.
std::string file_text(const char* name) {
    dos::File* file = dos::Open(name, dos::MODE_OLDFILE);
    if (file == nullptr) {
        return "";
    }
    std::string text;
    char line[LINE_BUFFER_SIZE];
    while (dos::FGets(file, line, sizeof line) != nullptr) {
        text += line;
    }
    dos::Close(file);
    return text;
}

std::string written_text(std::string* text) {
    // A relative TMPDIR is passed over for /tmp. mkdtemp replaces the X's in the string itself, so
    // `folder` then names the new folder.
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base != nullptr && base[0] == '/' ? base : "/tmp") +
                         "/quillmarsh-prefs-cli.XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        return std::strerror(errno);
    }
    std::string file = folder + "/new.prefs";
    SaveReport report;
    std::string error;
    if (save_prefs(file.c_str(), &report) == 0) {
        error = save_failure_reason(report);
    } else {
        *text = file_text(file.c_str());
    }
    // Runs after a failed save too, and in this order, since rmdir takes only an empty folder.
    unlink(file.c_str());
    rmdir(folder.c_str());
    return error;
}
