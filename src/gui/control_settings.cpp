/*
 * Lets the main window's controls themselves hold the scalar settings: each read or write looks
 * the control up by gadget ID and goes straight to it. The starting values are copied into the
 * controls first, and only then is the object installed for others to use, so the window's
 * controls have to be built before that.
 */
#include "gui/control_settings.h"

#include "gui/controls/controls.h"
#include "gui/gui_state.h"

using namespace intuition;

namespace {

class ControlSettings final : public BasicSettings {
public:
    const char* text(GadgetId id) const override { return text_of(gadget(id)); }
    // The namespace is spelled out because the member of the same name hides the toolkit's
    // function here.
    void set_text(GadgetId id, const char* text) override { intuition::set_text(gadget(id), text); }
    std::int32_t number(GadgetId id) const override { return number_of(gadget(id)); }
    void set_number(GadgetId id, std::int32_t number) override {
        intuition::set_number(gadget(id), number);
    }
    bool selected(GadgetId id) const override { return checkbox_selected(id); }
    void set_selected(GadgetId id, bool selected) override { set_checked(gadget(id), selected); }
    void set_group_disabled(GadgetId group, bool disabled) override {
        set_disabled(gadget(group), disabled);
    }
};

// Lives as long as the program, since install_basic_settings is given its address.
ControlSettings control_settings;

}  // namespace

void install_control_settings(const PlainSettings& values) {
    for (const SettingInfo& info : setting_table) {
        switch (info.kind) {
            case SETTING_TEXT: control_settings.set_text(info.id, values.text(info.id)); break;
            case SETTING_NUMBER:
                control_settings.set_number(info.id, values.number(info.id));
                break;
            case SETTING_CHECKBOX:
                control_settings.set_selected(info.id, values.selected(info.id));
                break;
        }
    }
    // The groups carry a disabled state and no value, so they are copied apart from the settings
    // table.
    for (GadgetId group : {GID_DYN_BASIC_GROUP, GID_DYN_ACCOUNT_GROUP}) {
        control_settings.set_group_disabled(group, values.group_disabled(group));
    }
    install_basic_settings(&control_settings);
}
