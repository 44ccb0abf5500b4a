/*
 * Keeps one value for each row of setting_table, at the same index, and applies the row's limits
 * when a value is set, so that reading needs no checks. A checkbox shares the number field with
 * the number settings, as 0 or 1. The disabled state of the two groups is only recorded and does
 * not affect the values.
 */
#include "model/plain_settings.h"

#include <algorithm>
#include <cstring>

PlainSettings::PlainSettings() {
    for (int i = 0; i < SETTING_COUNT; ++i) {
        values_[i].text = setting_table[i].default_text;
        values_[i].number = setting_table[i].default_number;
    }
}

// The distance of the found row from the start of the table is the index of the value. `id` must
// be one of the table's settings, since setting_info gives none for others.
PlainSettings::Value& PlainSettings::value(GadgetId id) {
    return values_[setting_info(id) - setting_table];
}

const PlainSettings::Value& PlainSettings::value(GadgetId id) const {
    return values_[setting_info(id) - setting_table];
}

const char* PlainSettings::text(GadgetId id) const { return value(id).text.c_str(); }

void PlainSettings::set_text(GadgetId id, const char* text) {
    // One place of the capacity is for the terminating zero: dyndns_user with 256 keeps at most
    // 255 characters. The setting must be a text setting, as the others have capacity 0.
    value(id).text.assign(text, strnlen(text, setting_info(id)->capacity - 1));
}

std::int32_t PlainSettings::number(GadgetId id) const { return value(id).number; }

void PlainSettings::set_number(GadgetId id, std::int32_t number) {
    const SettingInfo& info = *setting_info(id);
    // For dyndns_frequency, with limits 10 and 960, a 5 is stored as 10 and a 2000 as 960.
    value(id).number = std::clamp(number, info.minimum, info.maximum);
}

bool PlainSettings::selected(GadgetId id) const { return value(id).number != 0; }

void PlainSettings::set_selected(GadgetId id, bool selected) { value(id).number = selected; }

void PlainSettings::set_group_disabled(GadgetId group, bool disabled) {
    (group == GID_DYN_BASIC_GROUP ? basic_group_disabled_ : account_group_disabled_) = disabled;
}

bool PlainSettings::group_disabled(GadgetId group) const {
    return group == GID_DYN_BASIC_GROUP ? basic_group_disabled_ : account_group_disabled_;
}
