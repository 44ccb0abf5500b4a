// The four property windows, each editing one entry; each opens with the
// focus on its first field.
#include "gui/windows.h"
#include "model/entries.h"

using intuition::NewButton;
using intuition::NewInteger;
using intuition::NewSpace;

namespace {

// The field's limit is the capacity of the model member it edits, terminating zero included, so
// widening a member in the model widens its field with no change here. The text itself arrives
// later, when the window is opened for an entry.
Object* field(BuildTable* t, GadgetId id, std::size_t max_chars) {
    return t->enter(id, text_field(id, max_chars));
}

// `value` is what the gadget holds from the build until the window is first opened for an entry.
// The opening functions then set the number but not the range, so a limit is changed where the
// control is built.
Object* number(BuildTable* t, GadgetId id, std::int32_t minimum, std::int32_t maximum,
               std::int32_t value) {
    return t->enter(id, NewInteger(id, minimum, maximum, value));
}

// The root group of a property window: its contents, then the separator
// line and the OK and Cancel buttons that end every property window.
Object* property_root(BuildTable* t, GadgetId ok, GadgetId cancel, std::vector<Child> contents) {
    // `contents` is this function's own copy, so the two additions do not reach the caller. Both
    // are fixed, which leaves the spare height to the contents: each window passes at least one
    // child that is not fixed, and that child pushes the buttons to the bottom edge.
    contents.push_back(fixed(intuition::NewBevel()));
    contents.push_back(fixed(button_row({button(t, ok, "_OK"), button(t, cancel, "_Cancel")})));
    return root_group(contents);
}

// The Server Properties tab strip carries the number of the main window's
// strip. Neither it nor its pages are in the gadget table, and it reports
// nothing that a command reads.
constexpr int SERVER_TABS_ID = GID_TABS;

}  // namespace

Object* build_server_window(BuildTable* t) {
    // The pages stand in the order of the tab labels below, so moving a page means moving its
    // label too. The column numbers of each list add up to 100: 80 + 20 for the hosts, 40 + 40 +
    // 20 for the users.
    Object* pages = intuition::NewPageGroup({
        page({labelled("Name", field(t, GID_SRV_NAME, capacity_of(&ServerNode::name))),
              labelled("Port", number(t, GID_SRV_PORT, 1, 65535, 1)),
              {NewSpace()}}),
        page({{list_block(
            list_browser(t, GID_SRV_VHOST_LIST, "Virtual Hosts", {{"Pattern", 80}, {"Pri", 20}}),
            {button(t, GID_SRV_VHOST_NEW, "New"), row_button(t, GID_SRV_VHOST_PROPS, "Properties"),
             row_button(t, GID_SRV_VHOST_DELETE, "Delete")})}}),
        page({{list_block(
            list_browser(t, GID_SRV_USER_LIST, "Users",
                         {{"Name", 40}, {"Password", 40}, {"Access level", 20}}),
            {button(t, GID_SRV_USER_NEW, "New"), row_button(t, GID_SRV_USER_PROPS, "Properties"),
             row_button(t, GID_SRV_USER_DELETE, "Delete")})}}),
    });
    Object* tabs =
        intuition::NewClickTab(SERVER_TABS_ID, {"Basic Settings", "Virtual Hosts", "Users"}, pages);
    Object* root = property_root(t, GID_SRV_OK, GID_SRV_CANCEL, {{tabs}});
    // The name field is looked up in the table, so this must come after the pages that entered it
    // were built.
    return editor_window("Server Properties", nullptr, root, t->gadgets[GID_SRV_NAME]);
}

// The settings frame is fixed and the Paths frame is not, so a taller window gives its extra
// height to the path list. The priority runs over the range of a signed byte. The path columns add
// up to 100 as well: 40 + 40 + 4 * 5.
Object* build_vhost_window(BuildTable* t) {
    Object* root = property_root(
        t, GID_VH_OK, GID_VH_CANCEL,
        {
            fixed(framed(
                "Basic settings",
                {labelled("Pattern", field(t, GID_VH_PATTERN, capacity_of(&VHostNode::pattern))),
                 labelled("Priority", number(t, GID_VH_PRIORITY, -128, 127, 0))})),
            {framed(
                "Paths",
                {{list_block(
                    list_browser(
                        t, GID_VH_PATH_LIST, "Paths",
                        {{"Virtual", 40}, {"Actual", 40}, {"R", 5}, {"D", 5}, {"S", 5}, {"F", 5}}),
                    {NewButton(GID_VH_PATH_NEW, "New"),
                     row_button(t, GID_VH_PATH_PROPS, "Properties"),
                     row_button(t, GID_VH_PATH_DELETE, "Delete")})}})},
        });
    return editor_window("Virtual Host Properties", nullptr, root, t->gadgets[GID_VH_PATTERN]);
}

// The spaces at the top and bottom of the contents are the only children not fixed, so they share
// the spare height and hold the two frames together between them. open_path_window reaches the
// four level fields by id, through PATH_LEVEL_FIELDS.
Object* build_path_window(BuildTable* t) {
    Object* root = property_root(
        t, GID_PATH_OK, GID_PATH_CANCEL,
        {
            {NewSpace()},
            fixed(framed("Basic settings",
                         {labelled("Virtual path", field(t, GID_PATH_VIRTUAL,
                                                         capacity_of(&PathNode::virtual_path))),
                          labelled("Actual Path", field(t, GID_PATH_ACTUAL,
                                                        capacity_of(&PathNode::actual_path)))})),
            fixed(framed("Access levels",
                         {labelled("Read", number(t, GID_PATH_READ, 0, 255, 0)),
                          labelled("Directory listings", number(t, GID_PATH_DIRLIST, 0, 255, 0)),
                          labelled("Subdirectories", number(t, GID_PATH_SUBDIRS, 0, 255, 0)),
                          labelled("Filesystem links", number(t, GID_PATH_LINKS, 0, 255, 0))})),
            {NewSpace()},
        });
    return editor_window("Path Properties", nullptr, root, t->gadgets[GID_PATH_VIRTUAL]);
}

// The password field is entered by hand because password_field, unlike field, takes no table;
// fill_user_window needs the entry to set the text. A user's level ends at 254 here, one below the
// 255 that a path's level can reach.
Object* build_user_window(BuildTable* t) {
    Object* root = property_root(
        t, GID_USR_OK, GID_USR_CANCEL,
        {
            {NewSpace()},
            labelled("Name", field(t, GID_USR_NAME, capacity_of(&UserNode::name))),
            labelled("Password",
                     t->enter(GID_USR_PASSWORD,
                              password_field(GID_USR_PASSWORD, capacity_of(&UserNode::password)))),
            labelled("Access level", number(t, GID_USR_LEVEL, 0, 254, 1)),
            {NewSpace()},
        });
    return editor_window("User Properties", nullptr, root, t->gadgets[GID_USR_NAME]);
}
