/*
 * Holds the fixed table of scalar settings and a pointer to the object that keeps their current
 * values. Callers reach those values through basic_settings(), which gives a PlainSettings object
 * until another is installed, while setting_info finds a setting's defaults and limits by gadget
 * ID.
 */
#include "model/basic_settings.h"

#include "model/plain_settings.h"

// Stands before plain_settings, whose constructor copies the defaults from here; PlainSettings
// also uses a row's position as the index of its value.
const SettingInfo setting_table[SETTING_COUNT] = {
    {GID_LOGDIR, "logdir", SETTING_TEXT, "logs", 0, 0, 0, 2048},
    {GID_LOGSIZE, "logsize", SETTING_NUMBER, "", 1048576, 0, 4194304, 0},
    {GID_DYN_ACTIVE, "dyndns_active", SETTING_CHECKBOX, "", 0, 0, 1, 0},
    {GID_DYN_WEBIP, "dyndns_webip", SETTING_CHECKBOX, "", 1, 0, 1, 0},
    {GID_DYN_FREQUENCY, "dyndns_frequency", SETTING_NUMBER, "", 30, 10, 960, 0},
    {GID_DYN_HOST, "dyndns_host", SETTING_TEXT, "", 0, 0, 0, 512},
    {GID_DYN_USER, "dyndns_user", SETTING_TEXT, "", 0, 0, 0, 256},
    {GID_DYN_PASS, "dyndns_pass", SETTING_TEXT, "", 0, 0, 0, 256},
    {GID_MIME_DEFAULT, "mimedefault", SETTING_TEXT, "application/octet-stream", 0, 0, 0, 64},
};

const SettingInfo* setting_info(GadgetId id) {
    for (const SettingInfo& info : setting_table) {
        if (info.id == id) {
            return &info;
        }
    }
    return nullptr;
}

namespace {
PlainSettings plain_settings;
BasicSettings* installed = &plain_settings;
}  // namespace

BasicSettings& basic_settings() { return *installed; }

// Only the address is kept, so the object stays the caller's and must live as long as it is
// installed.
void install_basic_settings(BasicSettings* settings) {
    installed = settings != nullptr ? settings : &plain_settings;
}
