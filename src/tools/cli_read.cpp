/*
 * Prints the model of a preferences file, or the one setting or entry asked for. run_reading picks
 * the file, has read_model fill the model that the printing functions draw on, and hands over to
 * get_one when a single thing is asked for. Failures go through complain, which also gives the
 * status to return.
 */
#include "tools/cli_read.h"

#include <cstdio>
#include <string>

#include "tools/cli_files.h"
#include "tools/cli_session.h"
#include "tools/model_json.h"
#include "tools/model_text.h"

namespace {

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
    // An empty error does not yet mean that the entry is there: a null node tells that none was
    // found, which counts as a usage error too.
    if (error.empty() && entry.node == nullptr) {
        error = "no " + entry_title(*get.kind, get.names);
    }
    if (!error.empty()) {
        return complain(EXIT_USAGE, get.where + ": " + error);
    }
    // Only the JSON gets a newline here; what entry_text gives goes out as it is.
    std::string text = arguments.json ? entry_json(entry, arguments.secrets) + "\n"
                                      : entry_text(entry, arguments.secrets);
    std::fwrite(text.data(), 1, text.size(), stdout);
    return EXIT_UNCHANGED;
}

}  // namespace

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
