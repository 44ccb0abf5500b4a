#include "tools/cli_files.h"

#include <fcntl.h>
#include <sys/file.h>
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
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

PrefsFiles prefs_files(const char* file, bool use) {
    if (file != nullptr) {
        return {file, {{file, {}}}, {}};
    }
    if (use) {
        return {PREFS_IN_USE, {{PREFS_IN_USE, {}}}, {}};
    }
    return {PREFS_IN_USE, {{PREFS_PERMANENT, {}}, {PREFS_IN_USE, {}}}, {}};
}

void lock_folders(PrefsFiles* files) {
    for (const TargetFile& target : files->targets) {
        std::string path = dos::host_path(target.name);
        if (path.empty()) {
            continue;
        }
        int folder = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (folder < 0) {
            continue;
        }
        while (flock(folder, LOCK_EX) != 0 && errno == EINTR) {
        }
        files->locks.push_back(folder);
    }
}

void unlock_folders(PrefsFiles* files) {
    for (int folder : files->locks) {
        close(folder);
    }
    files->locks.clear();
}

void stamp_targets(PrefsFiles* files) {
    for (TargetFile& target : files->targets) {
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
        if (dos::change_between(target.stamp, dos::stamp_of(target.name)) != dos::FILE_UNCHANGED) {
            return &target;
        }
    }
    return nullptr;
}

std::string write_refusal(const char* name) {
    dos::File* file = dos::Open(name, dos::MODE_NEWFILE);
    if (file == nullptr) {
        return dos::error_text(dos::IoErr());
    }
    dos::Discard(file);
    return "";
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
    bool failed = std::ferror(file) != 0;
    if (!standard_input) {
        std::fclose(file);
    }
    return failed ? "cannot read " + dos::quoted_name(name) : "";
}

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
    unlink(file.c_str());
    rmdir(folder.c_str());
    return error;
}
