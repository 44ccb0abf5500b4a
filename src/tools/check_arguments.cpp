/*
 * Sorts argv into files and options for the preferences checker, and prints its usage and version.
 * parse_arguments walks argv once and hands the words that start with a dash to parse_option,
 * which may move the index on to take a value. A mistake is printed at once on standard error and
 * travels up as false, which ends the walk. Arguments keeps pointers into argv and no copies, so
 * argv has to outlive it.
 */
#include "tools/check_arguments.h"

#include <cstring>

#include <string>

#include "platform/dos/shown_name.h"
#include "prefsfile/prefs_files.h"

namespace {

// A format: %s stands for the file in use.
const char* const usage_format =
    "Usage: quillmarsh-prefs-check [--strict] [--format=FORM] [FILE...]\n"
    "       quillmarsh-prefs-check [--strict] [--format=FORM] --rewrite OUT [FILE]\n"
    "\n"
    "Reads each QuillMarsh preferences file FILE as the preferences editor reads\n"
    "it and prints the editor's messages about the lines it rejects, each under\n"
    "the name of its file. Without FILE it reads the file in use, %s.\n"
    "\n"
    "  --strict       also rejects what the editor drops or changes without a\n"
    "                 word: a line that is neither a setting, a comment (#) nor\n"
    "                 blank, a byte order mark, a NUL byte, a line too long to\n"
    "                 read whole, a value cut at its field's capacity, a number\n"
    "                 with characters right after it or outside what its field\n"
    "                 holds, a checkbox other than 0 or 1, more values than the\n"
    "                 keyword takes; with --rewrite, writes OUT only when no line\n"
    "                 was rejected\n"
    "  --format=FORM  the form of the messages: editor (the editor's own, the\n"
    "                 default) or gnu (FILE:LINE: TEXT)\n"
    "  --rewrite OUT  then writes what the editor's Save would write to OUT\n"
    "                 (- for standard output; the messages then go to\n"
    "                 standard error); with one FILE only\n"
    "  --help         shows this text\n"
    "  --version      shows the program's version\n"
    "\n"
    "ENV: is $QUILLMARSH_ENV, else $XDG_CONFIG_HOME/quillmarsh/env\n"
    "(XDG_CONFIG_HOME defaults to ~/.config).\n"
    "\n"
    "Only regular files are read and written; a break (Ctrl-C) leaves OUT as\n"
    "it was.\n"
    "\n"
    "Exit status, the worst of all files: 0 no line rejected, 1 some line\n"
    "rejected, 2 a FILE cannot be opened or read, 3 OUT cannot be written,\n"
    "64 wrong arguments.\n"
    "\n"
    "man quillmarsh-prefs-check tells more, with examples; man quillmarsh.prefs\n"
    "tells every line of the file.\n";

// The '=' belongs to the prefix, so a bare --format is reported as an unknown option, while
// --format= passes an empty form that parse_format refuses.
const char* const FORMAT_OPTION = "--format=";

// Returns false in every case, so that a caller can print the message and fail in one return
// statement.
bool complain(const char* what) {
    std::fprintf(stderr, "quillmarsh-prefs-check: %s\n", what);
    return false;
}

// Says what is wrong with `option`, shown as a message shows names.
bool complain_about(const char* what, const char* option) {
    std::string shown = dos::shown_name(option);
    std::fprintf(stderr, "quillmarsh-prefs-check: %s '%s'\n", what, shown.c_str());
    return false;
}

bool parse_format(const char* form, Arguments* arguments) {
    if (std::strcmp(form, "editor") == 0) {
        arguments->form = MESSAGES_OWN;
    } else if (std::strcmp(form, "gnu") == 0) {
        arguments->form = MESSAGES_GNU;
    } else {
        return complain("--format takes editor or gnu");
    }
    return true;
}

// Reads the option argv[*i], with its value where it takes one. Returns
// false when it is wrong.
bool parse_option(int argc, char** argv, int* i, Arguments* arguments) {
    const char* option = argv[*i];
    if (std::strcmp(option, "--help") == 0 || std::strcmp(option, "-h") == 0) {
        arguments->help = true;
    } else if (std::strcmp(option, "--version") == 0) {
        arguments->version = true;
    } else if (std::strcmp(option, "--strict") == 0) {
        arguments->mode = READ_STRICT;
    } else if (std::strncmp(option, FORMAT_OPTION, std::strlen(FORMAT_OPTION)) == 0) {
        return parse_format(option + std::strlen(FORMAT_OPTION), arguments);
    } else if (std::strcmp(option, "--rewrite") == 0) {
        // OUT is the next word whatever it looks like: in `--rewrite --strict out`, OUT is
        // --strict and out is a FILE.
        if (*i + 1 == argc) {
            return complain("--rewrite needs OUT, a file or - for standard output");
        }
        if (arguments->rewrite != nullptr) {
            return complain("--rewrite can be given once");
        }
        // Moves the caller's index onto OUT; the loop in parse_arguments then steps past it, so
        // OUT is not read again as a file.
        arguments->rewrite = argv[++*i];
    } else {
        return complain_about("unknown option", option);
    }
    return true;
}

}  // namespace

bool parse_arguments(int argc, char** argv, Arguments* arguments) {
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        // A lone - and an empty word count as files, and after -- so does every word, which lets a
        // file's name start with a dash. Options may also stand after files.
        if (options_end || argv[i][0] != '-' || argv[i][1] == '\0') {
            arguments->files.push_back(argv[i]);
        } else if (std::strcmp(argv[i], "--") == 0) {
            options_end = true;
        } else if (!parse_option(argc, argv, &i, arguments)) {
            return false;
        }
    }
    // Checked after the loop because files may stand before or after --rewrite. No FILE at all
    // passes, as the usage allows.
    if (arguments->rewrite != nullptr && arguments->files.size() > 1) {
        return complain("--rewrite takes one FILE");
    }
    return true;
}

// usage_format is a printf format: it must keep exactly one %s, and a percent sign meant as text
// has to be written %%.
void print_usage(std::FILE* stream) { std::fprintf(stream, usage_format, PREFS_IN_USE); }

void print_version() { std::printf("quillmarsh-prefs-check %s\n", QM_VERSION); }
