// The main window: every setting of the preferences file on five pages.
#include <string>

#include "gui/windows.h"
#include "model/basic_settings.h"
#include "model/entries.h"

using intuition::NewButton;
using intuition::NewInteger;

const char* const IP_CHECK_HOST = "ip.quillmarsh.org";

namespace {

// The field of a text setting, holding its default.
Object* setting_field(BuildTable* t, GadgetId id, intuition::FieldOptions options = {}) {
    // The id has to be one that setting_info knows, as the capacity and the default text both come
    // from its entry.
    const SettingInfo& info = *setting_info(id);
    return t->enter(id, text_field(id, info.capacity, info.default_text, options));
}

// The field of a number setting, holding its default within its limits.
Object* number_field(BuildTable* t, GadgetId id) {
    // The limits come from the same entry as the default, so the control and the settings table
    // agree on the range.
    const SettingInfo& info = *setting_info(id);
    return t->enter(id, NewInteger(id, info.minimum, info.maximum, info.default_number));
}

// For a field that edits the selected row of a list. It starts empty and disabled because no row
// is selected yet; the selection commands in main_commands.cpp enable and fill it. It reports its
// edits, since main_command copies the text into the entry when the gadget-up arrives.
Object* disabled_field(BuildTable* t, GadgetId id, std::size_t max_chars) {
    Object* made = t->enter(id, text_field(id, max_chars, "", {.reports = true}));
    // A field that could not be made is passed on as null, and only a real one is disabled.
    if (made != nullptr) {
        intuition::set_disabled(made, true);
    }
    return made;
}

// The name field below the list takes its length limit from IndexNode::name, the member that
// index_name_edit stores the text in. The list's single column has no title and takes the full
// 100.
Object* basic_page(BuildTable* t) {
    return page({
        fixed(framed("Logging", {labelled("Directory", setting_field(t, GID_LOGDIR)),
                                 labelled("Size limit", number_field(t, GID_LOGSIZE))})),
        {framed("Index files",
                {{list_block(
                     list_browser(t, GID_INDEX_LIST, "Index files", {{nullptr, 100}}),
                     {NewButton(GID_INDEX_NEW, "New"), row_button(t, GID_INDEX_DELETE, "Delete")})},
                 fixed(named("Index file name",
                             disabled_field(t, GID_INDEX_NAME, capacity_of(&IndexNode::name))))})},
    });
}

// New works without a selection, while Properties and Delete act on the selected row and are
// switched with it by server_selection_update. The column widths are shares that add up to 100,
// here 80 and 20.
Object* servers_page(BuildTable* t) {
    return page({{list_block(
        list_browser(t, GID_SERVER_LIST, "Servers", {{"Name", 80}, {"Port", 20}}),
        {NewButton(GID_SERVER_NEW, "New"), row_button(t, GID_SERVER_PROPS, "Properties"),
         row_button(t, GID_SERVER_DELETE, "Delete")})}});
}

// Lists the global users, those that belong to no server. Its buttons follow the selection as on
// the servers page, through user_selection_update.
Object* users_page(BuildTable* t) {
    return page(
        {{list_block(list_browser(t, GID_USER_LIST, "Users",
                                  {{"Name", 40}, {"Password", 40}, {"Access level", 20}}),
                     {NewButton(GID_USER_NEW, "New"), row_button(t, GID_USER_PROPS, "Properties"),
                      row_button(t, GID_USER_DELETE, "Delete")})}});
}

// The Extension and Type fields edit the selected row and are disabled without one. Default, under
// the bevel, is a setting of its own, so it is built by setting_field and does not depend on the
// selection.
Object* mime_page(BuildTable* t) {
    return page({
        {list_block(
            list_browser(t, GID_MIME_LIST, "Mime Types", {{"Extention", 50}, {"Mime Type", 50}}),
            {NewButton(GID_MIME_NEW, "New"), row_button(t, GID_MIME_DELETE, "Delete")})},
        labelled("Extension", disabled_field(t, GID_MIME_EXT, capacity_of(&MimeNode::extension))),
        labelled("Type", disabled_field(t, GID_MIME_TYPE, capacity_of(&MimeNode::type))),
        fixed(intuition::NewBevel()),
        labelled("Default", setting_field(t, GID_MIME_DEFAULT)),
    });
}

// The two groups are entered in the gadget table under their own IDs, so that dyndns_switch can
// disable each as a whole. The checkbox that drives them lies outside both, or switching the
// account off would disable the way to switch it on again; it reports, so the groups follow at
// once.
Object* dyndns_page(BuildTable* t) {
    // Static, so the characters behind the label outlive this call, whatever the checkbox does
    // with the pointer.
    static const std::string webip_label = std::string("Get IP from ") + IP_CHECK_HOST;
    return page({
        fixed(checkbox(t, GID_DYN_ACTIVE, "Maintain DynDNS account", {.reports = true})),
        fixed(t->enter(
            GID_DYN_BASIC_GROUP,
            framed("Basic settings",
                   {fixed(checkbox(t, GID_DYN_WEBIP, webip_label.c_str(), {.selected = true})),
                    labelled("Check every (mins)", number_field(t, GID_DYN_FREQUENCY))}))),
        fixed(t->enter(
            GID_DYN_ACCOUNT_GROUP,
            framed("Account settings",
                   {labelled("Host", setting_field(t, GID_DYN_HOST)),
                    labelled("Username", setting_field(t, GID_DYN_USER)),
                    labelled("Password", setting_field(t, GID_DYN_PASS, {.hidden = true}))}))),
        {intuition::NewSpace()},
    });
}

}  // namespace

// Works from the inside out, since each part takes the finished one it contains: pages, then tabs,
// then root, then window. The pages also have to come first because building them enters the
// directory field in the gadget table, where the last argument looks it up.
Object* build_main_window(BuildTable* t) {
    Object* pages =
        t->enter(GID_PAGES, intuition::NewPageGroup({basic_page(t), servers_page(t), users_page(t),
                                                     mime_page(t), dyndns_page(t)}));
    // The labels match the pages by position, so both lists have to keep the same order: the third
    // label, Users, belongs to the third page, from users_page.
    Object* tabs = t->enter(
        GID_TABS,
        intuition::NewClickTab(
            GID_TABS, {"Basic Settings", "Servers", "Users", "Mime Types", "DynDNS"}, pages));
    // Save, Use and Cancel lie outside the page group, so they stay in reach whichever page is
    // shown.
    Object* root = t->enter(
        GID_ROOT,
        root_group({{tabs},
                    fixed(intuition::NewBevel()),
                    fixed(button_row({button(t, GID_SAVE, "_Save"), button(t, GID_USE, "_Use"),
                                      button(t, GID_CANCEL, "_Cancel")}))}));
    // The first field of the first page: a person who opens the editor to
    // change a setting types at once, and the pages are a Ctrl+Tab away.
    return editor_window("QuillMarsh Preferences", "QuillMarsh Prefs", root,
                         t->gadgets[GID_LOGDIR]);
}
