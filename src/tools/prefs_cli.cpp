// quillmarsh-prefs-cli: shows the preferences and changes them from the
// command line, as the editor's Save or Use writes them.
#include <cstdio>
#include <string>

#include "platform/dos/dos.h"
#include "platform/exec/signals.h"
#include "prefsfile/prefs_model.h"
#include "tools/cli_arguments.h"
#include "tools/cli_read.h"
#include "tools/cli_run.h"
#include "tools/cli_session.h"

int main(int argc, char** argv) {
    // A signal ends the program as it would without this, but leaves no
    // half-written file beside a target.
    exec::run_on_ending_signal(dos::remove_unfinished_file);
    CliArguments arguments;
    std::string error = parse_cli_arguments(argc, argv, &arguments);
    if (!error.empty()) {
        complain(EXIT_USAGE, error);
        print_cli_usage(stderr);
        return EXIT_USAGE;
    }
    if (arguments.help) {
        print_cli_usage(stdout);
        return EXIT_UNCHANGED;
    }
    if (arguments.version) {
        std::printf("quillmarsh-prefs-cli %s\n", QM_VERSION);
        return EXIT_UNCHANGED;
    }
    bool changing = !arguments.changes.empty() || arguments.apply != nullptr;
    int status = changing ? run_changes(arguments) : run_reading(arguments);
    std::fflush(stdout);
    prefs_model_free_at_exit();
    return status;
}
