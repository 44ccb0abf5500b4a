// generate-prefs hosting|large FILE: writes one of the two fixed benchmark files.
// generate-prefs hosting-shape|light-shape FILE LINES: a file of that shape
// of about LINES lines.
// generate-prefs paths|vhosts FILE ENTRIES [reversed]: a file of one long
// list, one virtual host's paths or one server's virtual hosts, in the
// order the editor writes them or in reverse.
// Prints the file's number of lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "generate_prefs.h"

namespace {

bool is(const char* given, const char* name) { return std::strcmp(given, name) == 0; }

// The file's number of lines, 0 when it could not be written, or -1 when
// the arguments ask for no file.
long generate(int argc, char** argv) {
    if (argc < 3) {
        return -1;
    }
    const char* shape = argv[1];
    const char* file = argv[2];
    long size = argc > 3 ? std::atol(argv[3]) : 0;
    if (argc == 3 && (is(shape, "hosting") || is(shape, "large"))) {
        return generate_prefs(file, is(shape, "hosting") ? HOSTING_FILE : LARGE_FILE);
    }
    if (argc == 4 && size > 0 && (is(shape, "hosting-shape") || is(shape, "light-shape"))) {
        const FileShape& kind = is(shape, "hosting-shape") ? HOSTING_SHAPE : LIGHT_SHAPE;
        return generate_prefs(file, with_lines(kind, size));
    }
    bool reversed = argc == 5 && is(argv[4], "reversed");
    if ((argc == 4 || reversed) && size > 0 && (is(shape, "paths") || is(shape, "vhosts"))) {
        LongList list = is(shape, "paths") ? PATHS_OF_ONE_HOST : HOSTS_OF_ONE_SERVER;
        return generate_long_list(file, list, size, reversed);
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    long lines = generate(argc, argv);
    if (lines < 0) {
        std::fprintf(stderr,
                     "Usage: generate-prefs hosting|large FILE\n"
                     "       generate-prefs hosting-shape|light-shape FILE LINES\n"
                     "       generate-prefs paths|vhosts FILE ENTRIES [reversed]\n");
        return 64;
    }
    std::printf("%ld lines\n", lines);
    return lines > 0 ? 0 : 1;
}
