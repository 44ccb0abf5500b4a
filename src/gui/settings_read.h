// The read of the settings in use at start-up, on a thread of its own while
// the editor connects to its display and makes its windows.
#pragma once

#include <string>
#include <thread>

#include "model/plain_settings.h"

// Reads "ENV:quillmarsh.prefs" into the model, or puts in the built-in
// defaults when there is none, and keeps the file's stamp. While it reads,
// the model's lists are shown in no list view and its scalar settings are
// kept in values of their own (`settings`), so that nothing it touches is
// touched by the making of the windows; the model's lists must exist. The
// lines it rejects are printed as they are read.
class SettingsRead {
public:
    SettingsRead() = default;
    SettingsRead(const SettingsRead&) = delete;
    SettingsRead& operator=(const SettingsRead&) = delete;
    // Waits for a read begun.
    ~SettingsRead();

    // Begins the read on a thread of its own; where none can be started,
    // `end` reads.
    void begin();
    // Waits for the read begun, or reads now when none was. Returns what
    // went wrong with the file, for a requester once the main window is
    // open: "" when it was read whole, or when there is none yet.
    std::string end();
    // The scalar settings as read.
    const PlainSettings& settings() const { return settings_; }

private:
    // Shows the model's lists in no list view and keeps the settings that
    // are read in `settings_`, until `end`.
    void keep_apart();
    void read();

    std::thread reading_;
    PlainSettings settings_;
    std::string unread_;
    bool read_ = false;
};
