/*
 * Gives the tests a directory that is removed with its object, and helpers that handle whole files
 * as strings.
 */
#include "files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qmtest.XXXXXX").string();
    // mkdtemp replaces the six X in place and creates the directory with mode 0700, so it needs
    // the writable buffer of pattern.
    path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Gives the owner full access again, so that a test may have made the directory read-only. The
    // error_code overloads keep filesystem errors from throwing out of the destructor.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void write_file(const std::string& path, const std::string& contents) {
    // Replaces existing contents. The temporary stream closes at the end of the statement, so the
    // data is written out before the function returns.
    std::ofstream(path, std::ios::binary) << contents;
}

bool file_exists(const std::string& path) {
    struct stat info;
    // lstat does not follow links, so a dangling link counts as existing.
    return lstat(path.c_str(), &info) == 0;
}

std::string directory_listing(const std::string& path) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    std::string listing;
    for (const std::string& name : names) {
        listing += name + "\n";
    }
    return listing;
}
