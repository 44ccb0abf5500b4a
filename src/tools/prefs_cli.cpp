// quillmarsh-prefs-cli: shows the preferences and changes them from the
// command line, as the editor's Save or Use writes them.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "model/model.h"
#include "platform/dos/dos.h"
#include "platform/exec/signals.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_model.h"
#include "prefsfile/save_prefs.h"
#include "tools/cli_arguments.h"
#include "tools/cli_files.h"
#include "tools/model_json.h"
#include "tools/model_text.h"
#include "tools/unified_diff.h"

namespace {

enum ExitCode {
    EXIT_UNCHANGED = 0,
    EXIT_CHANGED = 1,
    EXIT_UNREADABLE = 2,
    EXIT_UNWRITABLE = 3,
    EXIT_USAGE = 64,
};

// How often a call reads the file again when someone else changed it
// between the read and the write.
constexpr int TRIES = 3;

int complain(int status, const std::string& what) {
    std::fprintf(stderr, "quillmarsh-prefs-cli: %s\n", what.c_str());
    return status;
}

// Reads `file` into a new model, with the reader's messages on standard
// error. A file that is not there yet gives the editor's defaults. Returns
// 0, or the exit status after saying why it cannot be read.
int read_model(const char* file) {
    if (prefs_model_new() == 0) {
        return complain(EXIT_UNREADABLE, "out of memory");
    }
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

std::string read_document(const char* name, std::string* text) {
    if (std::string(name) == "-") {
        *text = std::string(std::istreambuf_iterator<char>(std::cin), {});
        return "";
    }
    std::FILE* file = std::fopen(name, "rb");
    if (file == nullptr) {
        return std::string("cannot open ") + dos::quoted_name(name) + ": " + std::strerror(errno);
    }
    char buffer[65536];
    std::size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text->append(buffer, got);
    }
    std::fclose(file);
    return "";
}

// The whole model as the document, to tell whether a document changed it.
std::string model_document() {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&text, &size);
    write_model_json(memory, true);
    std::fclose(memory);
    std::string document(text, size);
    std::free(text);
    return document;
}

// What the changes or the document did to the model.
struct Outcome {
    int status = 0;  // an exit status when they cannot be made, else 0
    int changed = 0;
};

Outcome make_changes(const CliArguments& arguments, const JsonValue& document) {
    if (arguments.apply != nullptr) {
        std::string before = model_document();
        std::string error = apply_document(document);
        if (!error.empty()) {
            return {complain(EXIT_USAGE, std::string(arguments.apply) + ": " + error)};
        }
        return {0, model_document() != before ? 1 : 0};
    }
    Applied applied = apply_changes(arguments.changes);
    if (applied.out_of_memory) {
        return {complain(EXIT_UNREADABLE, "out of memory")};
    }
    if (!applied.error.empty()) {
        return {complain(EXIT_USAGE, applied.error)};
    }
    return {0, applied.changed};
}

std::string names_of(const PrefsFiles& files) {
    std::string names;
    for (const TargetFile& target : files.targets) {
        names += (names.empty() ? "'" : ", '") + std::string(target.name) + "'";
    }
    return names;
}

std::string changes_text(int changed) {
    return std::to_string(changed) + (changed == 1 ? " change" : " changes");
}

// Prints the diff of each target against what the model would write. A
// target is shown only when a save could write it, so that a save run as
// root shows nothing of a file that a link it does not follow leads to.
int print_diffs(const PrefsFiles& files) {
    std::string after;
    std::string error = written_text(&after);
    if (!error.empty()) {
        return complain(EXIT_USAGE, error);
    }
    for (const TargetFile& target : files.targets) {
        std::string refusal = target.stamp.exists ? write_refusal(target.name) : "";
        if (!refusal.empty()) {
            return complain(EXIT_UNWRITABLE,
                            "cannot write " + dos::quoted_name(target.name) + ": " + refusal);
        }
    }
    for (const TargetFile& target : files.targets) {
        std::string diff = unified_diff(file_text(target.name), after, target.name);
        std::fwrite(diff.data(), 1, diff.size(), stdout);
    }
    return 0;
}

// Writes every target. Returns 0, or the exit status after saying why one
// cannot be written; the targets before it are written then.
int write_targets(const PrefsFiles& files) {
    for (const TargetFile& target : files.targets) {
        SaveReport report;
        if (save_prefs(target.name, &report) == 0) {
            int status = report.overlong.empty() ? EXIT_UNWRITABLE : EXIT_USAGE;
            return complain(status, "cannot write " + dos::quoted_name(target.name) + ": " +
                                        save_failure_reason(report));
        }
    }
    return 0;
}

// One try: reads, changes, and writes unless someone else changed a target
// since the read; then `*again` is set.
int try_changes(const CliArguments& arguments, const JsonValue& document, PrefsFiles* files,
                bool* again) {
    stamp_targets(files);
    int status = read_model(files->source);
    if (status != 0) {
        return status;
    }
    Outcome outcome = make_changes(arguments, document);
    if (outcome.status != 0) {
        return outcome.status;
    }
    if (outcome.changed == 0 && target_missing(*files)) {
        outcome.changed = 1;  // the file made is the change
    }
    if (outcome.changed == 0) {
        std::printf("unchanged: %s already as asked\n", names_of(*files).c_str());
        return EXIT_UNCHANGED;
    }
    if (arguments.check) {
        status = arguments.diff ? print_diffs(*files) : 0;
        if (status == 0) {
            std::printf("would change: %s, %s; nothing written\n", names_of(*files).c_str(),
                        changes_text(outcome.changed).c_str());
        }
        return status != 0 ? status : EXIT_CHANGED;
    }
    if (changed_target(*files) != nullptr) {
        *again = true;
        return 0;
    }
    status = arguments.diff ? print_diffs(*files) : 0;
    status = status != 0 ? status : write_targets(*files);
    if (status != 0) {
        return status;
    }
    std::printf("changed: %s, %s\n", names_of(*files).c_str(),
                changes_text(outcome.changed).c_str());
    return EXIT_CHANGED;
}

int run_changes(const CliArguments& arguments) {
    JsonValue document;
    if (arguments.apply != nullptr) {
        std::string text;
        std::string error = read_document(arguments.apply, &text);
        if (error.empty() && !json_parse(text, &document, &error)) {
            error = std::string(arguments.apply) + ": " + error;
        }
        if (!error.empty()) {
            return complain(EXIT_USAGE, error);
        }
    }
    PrefsFiles files = prefs_files(arguments.file, arguments.use);
    lock_folders(&files);
    for (int attempt = 0; attempt < TRIES; ++attempt) {
        bool again = false;
        int status = try_changes(arguments, document, &files, &again);
        if (!again) {
            return status;
        }
        prefs_model_free();
    }
    const TargetFile* changed = changed_target(files);
    return complain(EXIT_UNWRITABLE,
                    "cannot write " +
                        dos::quoted_name(changed != nullptr ? changed->name : files.source) +
                        ": it was changed by someone else each of " + std::to_string(TRIES) +
                        " times; nothing written");
}

int get_one(const CliArguments& arguments) {
    const Change& get = arguments.get;
    if (get.kind == nullptr) {
        const SettingInfo* setting = setting_named(get.fields[0].name);
        if (setting == nullptr) {
            return complain(EXIT_USAGE,
                            get.where + ": unknown setting '" + get.fields[0].name + "'");
        }
        std::string value = arguments.json ? setting_json(*setting, arguments.secrets)
                                           : setting_text(*setting, arguments.secrets);
        std::printf("%s\n", value.c_str());
        return EXIT_UNCHANGED;
    }
    EntryRef entry;
    std::string error = find_entry(*get.kind, get.names, &entry);
    if (error.empty() && entry.node == nullptr) {
        error = "no " + entry_title(*get.kind, get.names);
    }
    if (!error.empty()) {
        return complain(EXIT_USAGE, get.where + ": " + error);
    }
    std::string text = arguments.json ? entry_json(entry, arguments.secrets) + "\n"
                                      : entry_text(entry, arguments.secrets);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return EXIT_UNCHANGED;
}

int run_reading(const CliArguments& arguments) {
    PrefsFiles files = prefs_files(arguments.file, arguments.use);
    int status = read_model(files.source);
    if (status != 0) {
        return status;
    }
    if (arguments.getting) {
        return get_one(arguments);
    }
    if (arguments.json) {
        write_model_json(stdout, arguments.secrets);
    } else {
        write_model_text(stdout, arguments.secrets);
    }
    return EXIT_UNCHANGED;
}

}  // namespace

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
