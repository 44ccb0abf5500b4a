/*
 * Turns argv into a CliArguments: flags, at most one reading command to run, and a list of changes
 * in the order given. parse_cli_arguments looks at the word at the index and passes it to
 * read_option or read_command, which move the shared index past what they take. Entry commands go
 * through read_entry for the kind and names, then read_assignments for the fields. Errors are
 * strings, empty for success, and the first one ends the parse. Nothing here touches the
 * preferences, but a FIELD:=FILE value is read from its file during the parse.
 */
#include "tools/cli_arguments.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "prefsfile/prefs_files.h"
#include "tools/cli_files.h"

namespace {

// A format: the first %s stands for the permanent copy, the second for the
// file in use, the third for the kinds and the settings (kinds_help).
const char* const usage_format =
    "Usage: quillmarsh-prefs-cli [OPTION...] [show | get WHAT]\n"
    "       quillmarsh-prefs-cli [OPTION...] CHANGE...\n"
    "       quillmarsh-prefs-cli [OPTION...] --apply DOCUMENT\n"
    "\n"
    "Shows and changes the QuillMarsh preferences as the preferences editor\n"
    "does. Changes are written as the editor's Save writes them, to\n"
    "%s and %s, all of them or,\n"
    "when one cannot be made, none.\n"
    "\n"
    "Reading:\n"
    "  show                  every setting and entry (the default)\n"
    "  get SETTING           one setting's value\n"
    "  get KIND NAMES        one entry with what it owns\n"
    "Changing (several in one call are made together):\n"
    "  set SETTING=VALUE...  settings, named by their words in the file\n"
    "  add KIND NAMES [FIELD=VALUE...]     makes the entry, or makes it as\n"
    "                        given when it is there\n"
    "  change KIND NAMES FIELD=VALUE...    changes an entry that is there\n"
    "  delete KIND NAMES     deletes an entry with all it owns\n"
    "  delete server-users NAME            the user NAME from every server\n"
    "  FIELD:=FILE, SETTING:=FILE          the value is FILE's text (- for\n"
    "                        standard input), so that no password stands among\n"
    "                        the arguments\n"
    "%s"
    "\n"
    "  --json           read commands print JSON; show prints the document\n"
    "                   that --apply takes\n"
    "  --show-secrets   shows passwords, hidden otherwise\n"
    "  --apply DOCUMENT makes the preferences as the JSON document says\n"
    "                   (- for standard input)\n"
    "  --check          writes nothing; says what would change\n"
    "  --diff           shows each change as a unified diff of the file\n"
    "  --use            writes the settings in use alone, as the editor's Use\n"
    "  --file FILE      reads and writes FILE instead\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 nothing changed (or read), 1 changed (with --check: would\n"
    "change), 2 a file cannot be read, 3 a file cannot be written, 64 wrong\n"
    "arguments or a change that cannot be made; then nothing is written.\n";

// `i` is the index in argv, so the first word after the program's name is argument 1.
std::string at(int i, const std::string& what) {
    return "argument " + std::to_string(i) + ": " + what;
}

// `word` in quotes, for a message.
std::string quoted(std::string_view word) {
    std::string text = "'";
    text.append(word);
    text.push_back('\'');
    return text;
}

std::string kinds_list() {
    std::string list;
    for (const KindInfo& kind : kind_table) {
        list += list.empty() ? kind.word : std::string(", ") + kind.word;
    }
    return list;
}

// The kinds with their names and fields, and the settings, for the usage.
std::string kinds_help() {
    std::string help = "Kinds, the names that pick out an entry, and its fields:\n";
    for (const KindInfo& kind : kind_table) {
        std::string line = "  ";
        line.append(kind.word).append(" ").append(kind.names_help);
        // Pads the kind and its names to column 34, where the fields start; a longer head still
        // gets one blank. A head of 20 characters grows to 34, one of 40 to 41.
        line.resize(std::max<std::size_t>(line.size() + 1, 34), ' ');
        for (int i = 0; i < kind.field_count; ++i) {
            line.append(i > 0 ? " " : "").append(kind.fields[i].name);
        }
        help.append(line).append("\n");
    }
    help.append("  (SERVER is the server's name, or NAME:PORT where two share the name)\n");
    std::string line = "Settings:";
    for (const SettingInfo& setting : setting_table) {
        // Wraps at 76 characters, counting the blank before the keyword: a line of 60 still takes
        // a keyword of 15 (60 + 1 + 15 = 76), while one of 16 starts a new line. The single blank
        // put there and the one before each keyword make an indent of two.
        if (line.size() + 1 + std::strlen(setting.keyword) > 76) {
            help.append(line).append("\n");
            line.assign(1, ' ');
        }
        line.append(" ").append(setting.keyword);
    }
    return help.append(line).append("\n");
}

// read_command takes a verb it does not compare with as a deletion, so a word added here needs its
// own branch there.
bool is_verb(std::string_view word) {
    return word == "set" || word == "add" || word == "change" || word == "delete" ||
           word == "get" || word == "show";
}

// Reads FIELD=VALUE arguments from `*i` on into `fields`.
// A value given as FIELD:=FILE is the file's text without its last newline
// (standard input for "-"), so that a password need not stand among the
// arguments, which other users may see.
std::string value_from_file(int i, const std::string& file, bool* input_taken, std::string* value) {
    // Standard input can be read to its end once, so `input_taken` lives in CliArguments and
    // covers the values of all commands in the call.
    if (file == "-" && *input_taken) {
        return at(i, "standard input can give one value");
    }
    *input_taken = *input_taken || file == "-";
    std::string error = read_input(file.c_str(), value);
    if (!error.empty()) {
        return at(i, error);
    }
    // Drops a single newline, so that a text ending in two keeps one.
    if (!value->empty() && value->back() == '\n') {
        value->pop_back();
    }
    return "";
}

// Reads FIELD=VALUE and FIELD:=FILE arguments from `*i` on into `fields`.
std::string read_assignments(int argc, char** argv, int* i, bool* input_taken,
                             std::vector<Assignment>* fields) {
    // The run of fields ends at the first word without '='. In `set a=1 --json b=2` the option
    // ends it, and b=2 is then refused as no command.
    for (; *i < argc && std::strchr(argv[*i], '=') != nullptr; ++*i) {
        std::string_view text = argv[*i];
        // Splits at the first '=', so a value may itself hold '=': a=b=c gives the name a and the
        // value b=c.
        std::size_t equals = text.find('=');
        Assignment assignment{std::string(text.substr(0, equals)),
                              std::string(text.substr(equals + 1))};
        // With :=, the colon is left at the end of the name: password:=- splits into "password:"
        // and "-". The colon is removed and the rest is taken as the file to read.
        if (!assignment.name.empty() && assignment.name.back() == ':') {
            assignment.name.pop_back();
            std::string file = std::move(assignment.value);
            assignment.value.clear();
            std::string error = value_from_file(*i, file, input_taken, &assignment.value);
            if (!error.empty()) {
                return error;
            }
        }
        fields->push_back(std::move(assignment));
    }
    return "";
}

// Reads the kind and the names of an entry command whose verb is argv[*i].
std::string read_entry(int argc, char** argv, int* i, Change* change) {
    // A missing word has no index of its own, so those errors point at the verb; an unknown kind
    // is reported at its own place.
    int verb_at = *i;
    std::string_view verb = argv[(*i)++];
    if (*i >= argc) {
        return at(verb_at, std::string(verb) + " needs a kind: " + kinds_list());
    }
    std::string_view word = argv[*i];
    // server-users is matched before the table of kinds, and only for delete. It takes one name,
    // the user's, because the deletion goes over all servers.
    if (verb == "delete" && word == "server-users") {
        change->verb = VERB_DELETE_EVERYWHERE;
        change->kind = &kind_table[KIND_SERVER_USER];
        if (++*i >= argc) {
            return at(verb_at, "delete server-users needs NAME");
        }
        change->names.push_back(argv[(*i)++]);
        return "";
    }
    change->kind = kind_named(word);
    if (change->kind == nullptr) {
        return at(*i, quoted(word) + " is no kind of entry: " + kinds_list());
    }
    ++*i;
    // Takes as many words as the kind has names, whatever they look like, and leaves `*i` on the
    // word after the last, where the fields may start.
    for (int n = 0; n < change->kind->name_count; ++n, ++*i) {
        if (*i >= argc) {
            return at(verb_at, std::string(verb) + " " + change->kind->word + " needs " +
                                   change->kind->names_help);
        }
        change->names.push_back(argv[*i]);
    }
    return "";
}

// Reads one command from its verb on and leaves `*i` after its last word. Show and get set their
// own members of `arguments`; the other verbs append one Change, which is not stored when a part
// of it is wrong.
std::string read_command(int argc, char** argv, int* i, CliArguments* arguments) {
    std::string_view verb = argv[*i];
    Change change;
    // Taken before `*i` moves on, so that it names the verb; apply_changes puts it before the
    // error of a change that cannot be made.
    change.where = "argument " + std::to_string(*i);
    if (verb == "show") {
        arguments->show = true;
        ++*i;
        return "";
    }
    if (verb == "set") {
        ++*i;
        std::string error =
            read_assignments(argc, argv, i, &arguments->input_taken, &change.fields);
        if (!error.empty()) {
            return error;
        }
        if (change.fields.empty()) {
            // No field was taken, so `*i` still stands right after the verb and `*i - 1` is the
            // verb itself.
            return at(*i - 1, "set needs SETTING=VALUE");
        }
        arguments->changes.push_back(std::move(change));
        return "";
    }
    // A word after get that is no kind is taken as a setting's name, kept as a field with an empty
    // value. Whether such a setting exists is not checked here. A get at the end of the line goes
    // on to read_entry, which asks for a kind.
    if (verb == "get" && *i + 1 < argc && kind_named(argv[*i + 1]) == nullptr) {
        change.fields.push_back({argv[*i + 1], ""});
        *i += 2;
        arguments->get = std::move(change);
        arguments->getting = true;
        return "";
    }
    // Must come before read_entry, which replaces the verb for server-users. A get also ends up
    // with VERB_DELETE here, but it goes to `arguments->get` and not into the list of changes.
    change.verb = verb == "add" ? VERB_ADD : verb == "change" ? VERB_CHANGE : VERB_DELETE;
    std::string error = read_entry(argc, argv, i, &change);
    if (!error.empty()) {
        return error;
    }
    if (verb == "get") {
        arguments->get = std::move(change);
        arguments->getting = true;
        return "";
    }
    // Deletions take no fields: in `delete KIND NAMES a=b` the last word is left to the main loop,
    // which refuses it as no command.
    if (change.verb != VERB_DELETE && change.verb != VERB_DELETE_EVERYWHERE) {
        error = read_assignments(argc, argv, i, &arguments->input_taken, &change.fields);
        if (!error.empty()) {
            return error;
        }
    }
    arguments->changes.push_back(std::move(change));
    return "";
}

// Reads the option argv[*i], with its value where it takes one.
std::string read_option(int argc, char** argv, int* i, CliArguments* arguments) {
    std::string_view option = argv[*i];
    // Steps onto the value and stores a pointer into argv; the step at the end of read_option then
    // passes it. The next word is taken even when it starts with a dash.
    auto value = [&](const char** to) -> std::string {
        if (*i + 1 >= argc) {
            return at(*i, std::string(option) + " needs a value");
        }
        *to = argv[++*i];
        return "";
    };
    std::string error;
    if (option == "--help" || option == "-h") {
        arguments->help = true;
    } else if (option == "--version") {
        arguments->version = true;
    } else if (option == "--json") {
        arguments->json = true;
    } else if (option == "--show-secrets") {
        arguments->secrets = true;
    } else if (option == "--check") {
        arguments->check = true;
    } else if (option == "--diff") {
        arguments->diff = true;
    } else if (option == "--use") {
        arguments->use = true;
    } else if (option == "--file") {
        error = value(&arguments->file);
    } else if (option == "--apply") {
        error = value(&arguments->apply);
    } else {
        error = at(*i, "unknown option " + std::string(option));
    }
    ++*i;
    return error;
}

// Rules that depend on several arguments, checked once all are read because options and commands
// may come in any order. Neither reading nor changing is accepted here, since show is the default.
std::string check_combination(const CliArguments& arguments) {
    bool reading = arguments.show || arguments.getting;
    bool changing = !arguments.changes.empty() || arguments.apply != nullptr;
    if (reading && changing) {
        return "show and get cannot go with changes";
    }
    if (arguments.show && arguments.getting) {
        return "show and get cannot go together";
    }
    if (arguments.apply != nullptr && !arguments.changes.empty()) {
        return "--apply cannot go with other changes";
    }
    if (arguments.file != nullptr && arguments.use) {
        return "--use and --file cannot go together";
    }
    return "";
}

}  // namespace

std::string parse_cli_arguments(int argc, char** argv, CliArguments* arguments) {
    bool options_end = false;
    int i = 1;
    // Each turn either moves `i` on or returns an error; a new branch has to do the same or the
    // loop would not end.
    while (i < argc) {
        std::string_view word = argv[i];
        std::string error;
        if (!options_end && word == "--") {
            options_end = true;
            ++i;
        } else if (!options_end && word.size() > 1 && word[0] == '-') {
            // A lone - is too short to be an option and is refused as no command. After --, words
            // with a dash are refused too, unless a command takes them as its names or fields.
            error = read_option(argc, argv, &i, arguments);
        } else if (is_verb(word)) {
            error = read_command(argc, argv, &i, arguments);
        } else {
            error = at(i, quoted(word) + " is no command: show, get, set, add, change or delete");
        }
        if (!error.empty()) {
            return error;
        }
    }
    return check_combination(*arguments);
}

void print_cli_usage(std::FILE* stream) {
    // The arguments must keep the order of the three %s in usage_format: permanent copy, file in
    // use, kinds and settings.
    std::fprintf(stream, usage_format, PREFS_PERMANENT, PREFS_IN_USE, kinds_help().c_str());
}
