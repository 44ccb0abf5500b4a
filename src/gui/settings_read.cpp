#include "gui/settings_read.h"

#include <cerrno>
#include <system_error>

#include "gui/changed_files.h"
#include "model/basic_settings.h"
#include "model/list_views.h"
#include "model/model.h"
#include "platform/dos/dos.h"
#include "platform/dos/output.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_files.h"
#include "prefsfile/reader_messages.h"

namespace {

// What went wrong with the file in use: "" when it was read to its end,
// or when there is none yet, else why and what Save or Use would write.
std::string read_failure(int opened, const LoadReport& report) {
    if (report.error == 0 || (opened == 0 && report.error == ENOENT)) {
        return "";
    }
    return "Unable to read " + dos::quoted_name(PREFS_IN_USE) + ": " +
           dos::error_text(report.error) + "\n" +
           (opened != 0 ? "Save or Use would replace the file with what was read.\n"
                        : "The editor starts from the built-in defaults.\n");
}

// The lines of the file in use that were not read, as `kept` has their
// messages: "" when there are none, else how many, the first of them,
// and what Save or Use would write.
std::string rejected_lines(const LoadReport& report, const KeptMessages& kept) {
    if (report.rejected == 0) {
        return "";
    }
    bool one = report.rejected == 1;
    std::string text = std::to_string(report.rejected) + (one ? " line of " : " lines of ") +
                       dos::quoted_name(PREFS_IN_USE) + (one ? " was" : " were") + " not read:\n";
    for (const std::string& message : kept.first) {
        text += message + "\n";
    }
    if (kept.more > 0) {
        text += "... and " + std::to_string(kept.more) + " more\n";
    }
    return text + (one ? "Save or Use would write the file without it.\n"
                       : "Save or Use would write the file without them.\n");
}

// Loads the settings in use, or puts in the defaults when there are none.
// Returns what went wrong with the file, for a requester once the main
// window is open: "" when it was read whole, or when there is none yet.
// Why it could not be read is printed; the messages about the lines that
// were not read are printed as they are read.
std::string load_settings_in_use() {
    LoadReport report;
    KeptMessages kept;
    keep_messages(&kept);
    int opened = load_prefs(PREFS_IN_USE, &report);
    keep_messages(nullptr);
    if (opened == 0) {
        add_defaults();
    }
    std::string failure = read_failure(opened, report);
    dos::Printf("%s", failure.c_str());
    if (!failure.empty()) {
        note_prefs_file_not_read_whole(PREFS_IN_USE);
    }
    std::string rejected = rejected_lines(report, kept);
    return failure + (!failure.empty() && !rejected.empty() ? "\n" : "") + rejected;
}

}  // namespace

SettingsRead::~SettingsRead() {
    if (reading_.joinable()) {
        reading_.join();
    }
}

void SettingsRead::begin() {
    keep_apart();
    try {
        reading_ = std::thread([this] { read(); });
    } catch (const std::system_error&) {
        // end reads.
    }
}

std::string SettingsRead::end() {
    if (reading_.joinable()) {
        reading_.join();
    } else if (!read_) {
        keep_apart();
        read();
    }
    install_basic_settings(nullptr);
    return unread_;
}

void SettingsRead::keep_apart() {
    install_list_views(nullptr);
    install_basic_settings(&settings_);
}

void SettingsRead::read() {
    remember_prefs_files();
    unread_ = load_settings_in_use();
    remember_prefs_file_read();
    read_ = true;
}
