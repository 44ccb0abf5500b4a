// quillmarsh-prefs-check: reads a preferences file as the editor does, prints
// what the reader reports, and can write the file back as the editor's Save
// would.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dos/dos.h"
#include "platform/exec/signals.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_files.h"
#include "prefsfile/prefs_model.h"
#include "prefsfile/save_prefs.h"

namespace {

enum ExitCode {
    EXIT_CLEAN = 0,
    EXIT_REJECTED = 1,
    EXIT_UNREADABLE = 2,
    EXIT_UNWRITABLE = 3,
    EXIT_USAGE = 64,
};

// A format: %s stands for the file in use.
const char* const usage_format =
    "Usage: quillmarsh-prefs-check [--rewrite OUT] [FILE]\n"
    "\n"
    "Reads the QuillMarsh preferences file FILE as the preferences editor reads\n"
    "it and prints the editor's messages about the lines it rejects. Without\n"
    "FILE it reads the file in use, %s.\n"
    "\n"
    "  --rewrite OUT  then writes what the editor's Save would write to OUT\n"
    "                 (- for standard output; the messages then go to\n"
    "                 standard error)\n"
    "  --help         shows this text\n"
    "\n"
    "ENV: is $QUILLMARSH_ENV, else $XDG_CONFIG_HOME/quillmarsh/env\n"
    "(XDG_CONFIG_HOME defaults to ~/.config).\n"
    "\n"
    "Only regular files are read and written; a break (Ctrl-C) leaves OUT as\n"
    "it was.\n"
    "\n"
    "Exit status: 0 no line rejected, 1 some line rejected, 2 FILE cannot be\n"
    "opened or read, 3 OUT cannot be written, 64 wrong arguments.\n";

void print_usage(std::FILE* stream) { std::fprintf(stream, usage_format, PREFS_IN_USE); }

struct Arguments {
    const char* file = PREFS_IN_USE;
    const char* rewrite = nullptr;
    bool help = false;
};

bool parse_arguments(int argc, char** argv, Arguments* arguments) {
    bool have_file = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            arguments->help = true;
        } else if (std::strcmp(argv[i], "--rewrite") == 0 && i + 1 < argc) {
            if (arguments->rewrite != nullptr) {
                std::fputs("quillmarsh-prefs-check: --rewrite can be given once\n", stderr);
                return false;
            }
            arguments->rewrite = argv[++i];
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            return false;
        } else if (!have_file) {
            arguments->file = argv[i];
            have_file = true;
        } else {
            return false;
        }
    }
    return true;
}

// Reads the file; with `quiet_stdout` the reader's messages go to standard
// error, so that standard output carries only the rewritten file.
int read_file(const char* file, bool quiet_stdout, LoadReport* report) {
    int saved = -1;
    if (quiet_stdout) {
        std::fflush(stdout);
        saved = dup(STDOUT_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    int opened = load_prefs(file, report);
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

int check(const Arguments& arguments) {
    bool to_stdout = arguments.rewrite != nullptr && std::strcmp(arguments.rewrite, "-") == 0;
    LoadReport report;
    int opened = read_file(arguments.file, to_stdout, &report);
    if (opened == 0 || report.error != 0) {
        complain(opened == 0 ? "cannot open" : "cannot read", arguments.file,
                 dos::error_text(report.error), "");
        return EXIT_UNREADABLE;
    }
    SaveReport failure;
    if (arguments.rewrite != nullptr &&
        save_prefs(to_stdout ? "*" : arguments.rewrite, &failure) == 0) {
        bool not_a_file = failure.overlong.empty() && failure.error == dos::ERROR_NOT_A_FILE;
        complain("cannot write", arguments.rewrite, save_failure_reason(failure),
                 not_a_file ? " (--rewrite - writes to standard output)" : "");
        return EXIT_UNWRITABLE;
    }
    return report.rejected > 0 ? EXIT_REJECTED : EXIT_CLEAN;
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
    if (prefs_model_new() == 0) {
        std::fprintf(stderr, "quillmarsh-prefs-check: out of memory\n");
        prefs_model_free();
        return EXIT_UNREADABLE;
    }
    int status = check(arguments);
    prefs_model_free_at_exit();
    return status;
}
