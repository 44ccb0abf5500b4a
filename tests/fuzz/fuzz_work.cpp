/*
 * Makes a uniquely named directory with mkdtemp, which fills in the X's of the pattern in place.
 * The path is also kept in a file-level string, because the exit handler takes no arguments.
 */
#include "fuzz_work.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

std::string work;

void remove_work() {
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
}

}  // namespace

std::string start_fuzz_work() {
    const char* parent = std::getenv("TMPDIR");
    std::string pattern = std::string(parent != nullptr ? parent : "/dev/shm") + "/qmfuzz.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        std::abort();
    }
    work = pattern;
    std::atexit(remove_work);
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
    return work;
}
