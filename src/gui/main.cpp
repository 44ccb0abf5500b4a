// The preferences editor of the QuillMarsh web server, on the desktop or in
// a terminal as its drawing backend is. Besides the backend's own options
// it takes --help and --version.
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/event_loop.h"
#include "gui/usage.h"
#include "platform/dos/shown_name.h"
#include "platform/intuition/backend_options.h"

namespace {

constexpr int EXIT_USAGE = 64;

bool is(const char* argument, const char* option) { return std::strcmp(argument, option) == 0; }

int wrong_arguments(const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", QM_PROGRAM, what.c_str());
    print_usage(stderr, QM_PROGRAM);
    return EXIT_USAGE;
}

}  // namespace

int main(int argc, char** argv) {
    std::string wrong = intuition::take_backend_options(&argc, argv);
    if (!wrong.empty()) {
        return wrong_arguments(wrong);
    }
    if (argc == 1) {
        return run_program();
    }
    if (argc == 2 && is(argv[1], "--version")) {
        std::printf("%s %s\n", QM_PROGRAM, QM_VERSION);
        return 0;
    }
    if (argc == 2 && (is(argv[1], "--help") || is(argv[1], "-h"))) {
        print_usage(stdout, QM_PROGRAM);
        return 0;
    }
    bool own_option = is(argv[1], "--version") || is(argv[1], "--help") || is(argv[1], "-h");
    const char* unknown = own_option ? argv[2] : argv[1];
    return wrong_arguments("unknown argument '" + dos::shown_name(unknown) + "'");
}
