// quillmarsh-prefs-check: reads preferences files as the editor does, prints
// what the reader reports, and can write a file back as the editor's Save
// would.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dos/dos.h"
#include "platform/exec/signals.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_files.h"
#include "prefsfile/prefs_model.h"
#include "prefsfile/save_prefs.h"
#include "tools/check_arguments.h"

namespace {

enum ExitCode {
    EXIT_CLEAN = 0,
    EXIT_REJECTED = 1,
    EXIT_UNREADABLE = 2,
    EXIT_UNWRITABLE = 3,
    EXIT_USAGE = 64,
};

// Reads the file; with `quiet_stdout` the reader's messages go to standard
// error, so that standard output carries only the rewritten file.
int read_file(const char* file, ReadMode mode, bool quiet_stdout, LoadReport* report) {
    int saved = -1;
    if (quiet_stdout) {
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    int opened = load_prefs(file, report, mode);
    if (quiet_stdout) {
        std::fflush(stdout);
        dup2(saved, STDOUT_FILENO);
        close(saved);
    }
    return opened;
}

void complain(const char* doing, const char* name, const std::string& reason, const char* hint) {
    std::fprintf(stderr, "quillmarsh-prefs-check: %s %s: %s%s\n", doing,
                 dos::quoted_name(name).c_str(), reason.c_str(), hint);
}

// Why a strict check writes no OUT.
std::string rejected_lines(long count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines") + " rejected under --strict";
}

// Reads `file` into the model, and writes it to OUT when asked; under
// --strict only when no line was rejected.
int check(const char* file, const Arguments& arguments) {
    bool to_stdout = arguments.rewrite != nullptr && std::strcmp(arguments.rewrite, "-") == 0;
    LoadReport report;
    int opened = read_file(file, arguments.mode, to_stdout, &report);
    if (opened == 0 || report.error != 0) {
        complain(opened == 0 ? "cannot open" : "cannot read", file, dos::error_text(report.error),
                 "");
        return EXIT_UNREADABLE;
    }
    if (arguments.rewrite != nullptr && arguments.mode == READ_STRICT && report.rejected > 0) {
        complain("not writing", arguments.rewrite, rejected_lines(report.rejected), "");
        return EXIT_REJECTED;
    }
    SaveReport failure;
    if (arguments.rewrite != nullptr &&
        save_prefs(to_stdout ? "*" : arguments.rewrite, &failure) == 0) {
        bool not_a_file = failure.overlong.empty() && (failure.error == dos::ERROR_NOT_A_FILE ||
                                                       failure.error == dos::ERROR_OPEN_FILE);
        complain("cannot write", arguments.rewrite, save_failure_reason(failure),
                 not_a_file ? " (--rewrite - writes to standard output)" : "");
        return EXIT_UNWRITABLE;
    }
    return report.rejected > 0 ? EXIT_REJECTED : EXIT_CLEAN;
}

// Checks each file of the arguments, or the file in use, on a model of its
// own. Returns the worst status of them.
int check_files(const Arguments& arguments) {
    std::vector<const char*> files = arguments.files;
    if (files.empty()) {
        files.push_back(PREFS_IN_USE);
    }
    int worst = EXIT_CLEAN;
    for (const char* file : files) {
        if (prefs_model_new() == 0) {
            std::fprintf(stderr, "quillmarsh-prefs-check: out of memory\n");
            prefs_model_free();
            return EXIT_UNREADABLE;
        }
        worst = std::max(worst, check(file, arguments));
        if (file != files.back()) {
            prefs_model_free();
        }
    }
    prefs_model_free_at_exit();
    return worst;
}

}  // namespace

int main(int argc, char** argv) {
    // A signal ends the checker as it would without this, but leaves no
    // half-written file beside OUT.
    exec::run_on_ending_signal(dos::remove_unfinished_file);
    Arguments arguments;
    if (!parse_arguments(argc, argv, &arguments)) {
        print_usage(stderr);
        return EXIT_USAGE;
    }
    if (arguments.help) {
        print_usage(stdout);
        return EXIT_CLEAN;
    }
    if (arguments.version) {
        print_version();
        return EXIT_CLEAN;
    }
    set_message_form(arguments.form);
    return check_files(arguments);
}
