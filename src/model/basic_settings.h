// The nine scalar settings. Each lives in one control of the main window,
// named by its gadget ID; the reader sets the controls and the writer reads
// them. Two implementations stand behind this seam: the main window's
// controls, and plain values for the tools and the tests.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/gadget_ids.h"

enum SettingKind { SETTING_TEXT, SETTING_NUMBER, SETTING_CHECKBOX };

struct SettingInfo {
    GadgetId id;
    const char* keyword;  // the word that starts its line in the preferences file
    SettingKind kind;
    const char* default_text;     // text settings
    std::int32_t default_number;  // number settings; checkbox: 0 off, 1 on
    std::int32_t minimum;         // number settings
    std::int32_t maximum;
    std::size_t capacity;  // text settings, terminating zero included
};

// The nine settings with their keywords, defaults and limits, in the order
// of their lines in the preferences file, where the last, mimedefault,
// stands apart behind the lists of index files, MIME types and global users.
inline constexpr int SETTING_COUNT = 9;
extern const SettingInfo setting_table[SETTING_COUNT];

// The entry of `id`, or none when `id` is no setting.
const SettingInfo* setting_info(GadgetId id);

class BasicSettings {
public:
    virtual ~BasicSettings() = default;
    // Texts are cut to the control's capacity - 1 characters.
    virtual const char* text(GadgetId id) const = 0;
    virtual void set_text(GadgetId id, const char* text) = 0;
    // A number field keeps its limits: a value outside them is brought to
    // the nearest limit.
    virtual std::int32_t number(GadgetId id) const = 0;
    virtual void set_number(GadgetId id, std::int32_t number) = 0;
    virtual bool selected(GadgetId id) const = 0;
    virtual void set_selected(GadgetId id, bool selected) = 0;
    // Enables or disables one of the two DynDNS groups with all its controls.
    virtual void set_group_disabled(GadgetId group, bool disabled) = 0;
};

BasicSettings& basic_settings();

// Installs `settings`; none puts back the plain values.
void install_basic_settings(BasicSettings* settings);
