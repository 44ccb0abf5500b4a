// generate-prefs hosting|large FILE: writes one of the benchmark files.
#include <cstdio>
#include <cstring>

#include "generate_prefs.h"

// Once the usage check has passed, any first argument other than "hosting" must be "large". A
// count of 0 lines means the file could not be opened and becomes exit code 1.
int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "hosting") != 0 && std::strcmp(argv[1], "large") != 0)) {
        std::fprintf(stderr, "Usage: generate-prefs hosting|large FILE\n");
        return 64;
    }
    const FileShape& shape = std::strcmp(argv[1], "hosting") == 0 ? HOSTING_FILE : LARGE_FILE;
    long lines = generate_prefs(argv[2], shape);
    std::printf("%ld lines\n", lines);
    return lines > 0 ? 0 : 1;
}
