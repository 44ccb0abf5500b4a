/*
 * Loads a preferences file into a new model for the commands that read or change it, and turns a
 * failure into a line on standard error and an exit status.
 */
#include "tools/cli_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "model/model.h"
#include "platform/dos/dos.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_model.h"

int complain(int status, const std::string& what) {
    std::fprintf(stderr, "quillmarsh-prefs-cli: %s\n", what.c_str());
    return status;
}

int read_model(const char* file) {
    if (prefs_model_new() == 0) {
        return complain(EXIT_UNREADABLE, "out of memory");
    }
    // Flushed before each switch of the descriptor: what was buffered earlier still goes to the
    // real standard output, and what load_prefs printed goes to standard error.
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
    LoadReport report;
    int opened = load_prefs(file, &report);
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    if (opened == 0 && report.error == ENOENT) {
        add_defaults();
        return 0;
    }
    if (opened == 0 || report.error != 0) {
        return complain(EXIT_UNREADABLE,
                        std::string(opened == 0 ? "cannot open " : "cannot read ") +
                            dos::quoted_name(file) + ": " + dos::error_text(report.error));
    }
    return 0;
}
