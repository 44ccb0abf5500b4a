#include "tools/cli_run.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "model/basic_settings.h"
#include "platform/dos/dos.h"
#include "prefsfile/prefs_model.h"
#include "prefsfile/save_prefs.h"
#include "tools/cli_files.h"
#include "tools/cli_session.h"
#include "tools/model_json.h"
#include "tools/model_text.h"
#include "tools/unified_diff.h"

namespace {

// How often a call reads the file again when someone else changed it
// between the read and the write.
constexpr int TRIES = 3;

// What the changes or the document did to the model.
struct Outcome {
    int status = 0;  // an exit status when they cannot be made, else 0
    int changed = 0;
};

Outcome make_changes(const CliArguments& arguments, const JsonValue& document) {
    if (arguments.apply != nullptr) {
        std::string before = model_json(true);
        std::string error = apply_document(document);
        if (error == OUT_OF_MEMORY) {
            return {complain(EXIT_UNREADABLE, error)};
        }
        if (!error.empty()) {
            return {complain(EXIT_USAGE, std::string(arguments.apply) + ": " + error)};
        }
        return {0, model_json(true) != before ? 1 : 0};
    }
    Applied applied = apply_changes(arguments.changes);
    if (applied.out_of_memory) {
        return {complain(EXIT_UNREADABLE, OUT_OF_MEMORY)};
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

std::string line_as_is(std::string_view line) { return std::string(line); }

// A line of the file with the value of a password hidden: the line of a
// user's password, or of the DynDNS password.
std::string line_with_passwords_hidden(std::string_view line) {
    // The writer's word for a user's password line.
    constexpr std::string_view USER_PASSWORD = "userpassword";
    std::size_t start = std::min(line.find_first_not_of(" \t"), line.size());
    std::string_view words = line.substr(start);
    for (std::string_view keyword :
         {USER_PASSWORD, std::string_view(setting_info(GID_DYN_PASS)->keyword)}) {
        bool password = words.size() > keyword.size() &&
                        words.substr(0, keyword.size()) == keyword &&
                        (words[keyword.size()] == ' ' || words[keyword.size()] == '\t');
        if (password) {
            return std::string(line.substr(0, start + keyword.size())) + " " + HIDDEN + "\n";
        }
    }
    return std::string(line);
}

// Prints the diff of each target against what the model would write. A
// target is shown only when a save could write it, so that a save run as
// root shows nothing of a file that a link it does not follow leads to.
int print_diffs(const PrefsFiles& files, bool secrets) {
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
        std::string diff = unified_diff(file_text(target.name), after, target.name,
                                        secrets ? line_as_is : line_with_passwords_hidden);
        std::fwrite(diff.data(), 1, diff.size(), stdout);
    }
    return 0;
}

// Writes every target. Returns 0, or the exit status after saying why one
// cannot be written; the targets before it are written then. Every target
// is checked before any is written, and each is written over only when it
// is still the file that was read (or still none); when someone else put
// another there meanwhile, `*again` is set.
int write_targets(const PrefsFiles& files, bool* again) {
    for (const TargetFile& target : files.targets) {
        std::string refusal = write_refusal(target.name);
        if (!refusal.empty()) {
            return complain(EXIT_UNWRITABLE,
                            "cannot write " + dos::quoted_name(target.name) + ": " + refusal);
        }
    }
    for (const TargetFile& target : files.targets) {
        SaveReport report;
        if (save_prefs(target.name, &report, &target.stamp) == 0) {
            if (report.overlong.empty() && report.error == dos::ERROR_NOT_AS_CHECKED) {
                *again = true;
                return 0;
            }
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
                BeforeWriting before_writing, bool* again) {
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
        status = arguments.diff ? print_diffs(*files, arguments.secrets) : 0;
        if (status == 0) {
            std::printf("would change: %s, %s; nothing written\n", names_of(*files).c_str(),
                        changes_text(outcome.changed).c_str());
        }
        return status != 0 ? status : EXIT_CHANGED;
    }
    if (before_writing != nullptr) {
        before_writing();
    }
    if (changed_target(*files) != nullptr) {
        *again = true;
        return 0;
    }
    status = arguments.diff ? print_diffs(*files, arguments.secrets) : 0;
    status = status != 0 ? status : write_targets(*files, again);
    if (status != 0 || *again) {
        return status;
    }
    std::printf("changed: %s, %s\n", names_of(*files).c_str(),
                changes_text(outcome.changed).c_str());
    return EXIT_CHANGED;
}

}  // namespace

int run_changes(const CliArguments& arguments, BeforeWriting before_writing) {
    JsonValue document;
    if (arguments.apply != nullptr) {
        std::string text;
        std::string error = read_input(arguments.apply, &text);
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
        int status = try_changes(arguments, document, &files, before_writing, &again);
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
