#include "model/basic_settings.h"

#include "model/plain_settings.h"

const SettingInfo setting_table[SETTING_COUNT] = {
    {GID_LOGDIR, SETTING_TEXT, "logs", 0, 0, 0, 2048},
    {GID_LOGSIZE, SETTING_NUMBER, "", 1048576, 0, 4194304, 0},
    {GID_DYN_ACTIVE, SETTING_CHECKBOX, "", 0, 0, 1, 0},
    {GID_DYN_WEBIP, SETTING_CHECKBOX, "", 1, 0, 1, 0},
    {GID_DYN_FREQUENCY, SETTING_NUMBER, "", 30, 10, 960, 0},
    {GID_DYN_HOST, SETTING_TEXT, "", 0, 0, 0, 512},
    {GID_DYN_USER, SETTING_TEXT, "", 0, 0, 0, 256},
    {GID_DYN_PASS, SETTING_TEXT, "", 0, 0, 0, 256},
    {GID_MIME_DEFAULT, SETTING_TEXT, "application/octet-stream", 0, 0, 0, 64},
};

const SettingInfo* setting_info(GadgetId id) {
    for (const SettingInfo& info : setting_table) {
        if (info.id == id) {
            return &info;
        }
    }
    return nullptr;
}

std::int32_t clamp_setting(const SettingInfo& info, std::int64_t number) {
    if (number < info.minimum) {
        return info.minimum;
    }
    if (number > info.maximum) {
        return info.maximum;
    }
    return static_cast<std::int32_t>(number);
}

namespace {
PlainSettings plain_settings;
BasicSettings* installed = &plain_settings;
}  // namespace

BasicSettings& basic_settings() { return *installed; }

void install_basic_settings(BasicSettings* settings) {
    installed = settings != nullptr ? settings : &plain_settings;
}
