// The scalar settings held as plain values, starting at their defaults, for
// the command-line tools and the tests. They behave as the main window's
// controls do: texts are cut to capacity, numbers kept within their limits,
// and a checkbox is on or off.
#pragma once

#include <string>

#include "model/basic_settings.h"

class PlainSettings final : public BasicSettings {
public:
    PlainSettings();

    const char* text(GadgetId id) const override;
    void set_text(GadgetId id, const char* text) override;
    std::int32_t number(GadgetId id) const override;
    void set_number(GadgetId id, std::int32_t number) override;
    bool selected(GadgetId id) const override;
    void set_selected(GadgetId id, bool selected) override;
    void set_group_disabled(GadgetId group, bool disabled) override;

    bool group_disabled(GadgetId group) const;

private:
    struct Value {
        std::string text;
        std::int32_t number = 0;
    };
    Value& value(GadgetId id);
    const Value& value(GadgetId id) const;

    Value values_[SETTING_COUNT];
    bool basic_group_disabled_ = true;
    bool account_group_disabled_ = true;
};
