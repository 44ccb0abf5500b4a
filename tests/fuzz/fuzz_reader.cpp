// Feeds any bytes to the reader as a preferences file. Whatever it reads must
// be written, read and written again to the same bytes, or its save must be
// refused because a value would make a line too long for the reader; no
// written line may be longer than the reader takes whole. A strict read
// makes the same model as the editor's, and finds nothing to reject in a
// written file.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "model/plain_settings.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_model.h"
#include "prefsfile/save_prefs.h"

namespace {

// The directory of this process's files: made at start under TMPDIR, or on
// the memory file system where the syncs of each save cost nothing, and
// removed when the process ends. A crash or a timeout ends it without that
// removal; the fuzz scripts point TMPDIR at a directory of their own for it.
std::string work;

void remove_work() {
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
}

std::string slurp(const std::string& path) {
    std::string contents;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
            contents.append(buffer, n);
        }
        std::fclose(f);
    }
    return contents;
}

bool has_overlong_line(const std::string& text) {
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        if (end + 1 - start > LINE_BUFFER_SIZE - 1) {
            return true;
        }
    }
    return false;
}

// Reads `path` into a fresh model, as `mode` says, and writes it to `out`;
// returns what was written, or none when the save was refused for a line
// too long. The read's report goes to `report`.
std::optional<std::string> read_and_write(const std::string& path, const std::string& out,
                                          ReadMode mode, LoadReport* report) {
    PlainSettings settings;
    install_basic_settings(&settings);
    if (prefs_model_new() == 0) {
        std::abort();
    }
    load_prefs(path.c_str(), report, mode);
    SaveReport failure;
    bool saved = save_prefs(out.c_str(), &failure) == 1;
    if (!saved && failure.overlong.empty()) {
        std::abort();
    }
    prefs_model_free();
    install_basic_settings(nullptr);
    if (!saved) {
        return std::nullopt;
    }
    return slurp(out);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* parent = std::getenv("TMPDIR");
    std::string pattern = std::string(parent != nullptr ? parent : "/dev/shm") + "/qmfuzz.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        std::abort();
    }
    work = pattern;
    std::atexit(remove_work);
    // The reader's messages are not wanted here.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input = work + "/input.prefs";
    if (std::FILE* f = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    LoadReport report;
    std::optional<std::string> first =
        read_and_write(input, work + "/first.prefs", READ_AS_EDITOR, &report);
    if (read_and_write(input, work + "/strict.prefs", READ_STRICT, &report) != first) {
        std::abort();
    }
    if (!first) {
        return 0;
    }
    if (has_overlong_line(*first)) {
        std::abort();
    }
    std::optional<std::string> second =
        read_and_write(work + "/first.prefs", work + "/second.prefs", READ_STRICT, &report);
    if (second != first || report.rejected != 0) {
        std::abort();
    }
    return 0;
}
