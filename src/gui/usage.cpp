/*
 * Fills one fixed text with the program's name, the backend's options and the two file names, and
 * writes it to the caller's stream.
 */
#include "gui/usage.h"

#include <string>

#include "platform/dos/dos.h"
#include "platform/intuition/backend_options.h"
#include "prefsfile/prefs_files.h"

namespace {

// A format: %s stands for the program, the backend's options, then the
// two files.
const char* const usage_format =
    "Usage: %s [OPTION...]\n"
    "\n"
    "Edits the settings of the QuillMarsh web server in a window: Use writes\n"
    "the settings in use, Save also the permanent copy, Cancel writes nothing.\n"
    "\n"
    "  --help     shows this text\n"
    "  --version  shows the program's version\n"
    "%s"
    "\n"
    "The settings in use:  %s\n"
    "The permanent copy:   %s\n"
    "ENV: is $QUILLMARSH_ENV, ENVARC: $QUILLMARSH_ENVARC, else both are in\n"
    "$XDG_CONFIG_HOME/quillmarsh (XDG_CONFIG_HOME defaults to ~/.config).\n"
    "\n"
    "Exit status: 0 the editor ran and ended (Save, Use, Cancel or a break),\n"
    "1 it could not start (no display or terminal, say), 64 wrong arguments.\n";

}  // namespace

void print_usage(std::FILE* stream, const char* program) {
    std::string backend = intuition::backend_options_usage();
    // The blank line is put in front only when there are options; without them the format's own
    // newline already leaves one blank line.
    if (!backend.empty()) {
        backend = "\n" + backend;
    }
    // The arguments must follow the order of the four %s. The temporary strings live until the
    // call ends, so their c_str() pointers stay valid.
    std::fprintf(stream, usage_format, program, backend.c_str(),
                 dos::quoted_name(PREFS_IN_USE).c_str(), dos::quoted_name(PREFS_PERMANENT).c_str());
}
