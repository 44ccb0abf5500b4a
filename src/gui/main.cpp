// quillmarsh-prefs: the preferences editor of the QuillMarsh web server.
// It takes no arguments but --version, which prints its name and version.
#include <cstdio>
#include <cstring>

#include "gui/event_loop.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n", QM_PROGRAM, QM_VERSION);
        return 0;
    }
    return run_program();
}
