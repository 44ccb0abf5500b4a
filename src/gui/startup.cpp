#include "gui/startup.h"

#include <cerrno>
#include <string>

#include "gui/changed_files.h"
#include "gui/control_settings.h"
#include "gui/controls/controls.h"
#include "gui/gui_state.h"
#include "gui/window_table.h"
#include "model/basic_settings.h"
#include "model/list_views.h"
#include "model/model.h"
#include "platform/dos/dos.h"
#include "platform/dos/output.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_files.h"
#include "prefsfile/reader_messages.h"
#include "prefsfile/save_prefs.h"

using namespace intuition;

namespace {

constexpr int TOOLKIT_VERSION = 50;

// In the order they are opened.
const char* const toolkit_names[TOOLKIT_LIBRARY_COUNT] = {
    "intuition.library",          "window.class",
    "gadgets/layout.gadget",      "gadgets/button.gadget",
    "gadgets/clicktab.gadget",    "images/label.image",
    "gadgets/listbrowser.gadget", "gadgets/space.gadget",
    "gadgets/string.gadget",      "images/bevel.image",
    "gadgets/integer.gadget",     "gadgets/checkbox.gadget",
};

// In the order they are closed, as indexes of toolkit_names.
const int close_order[TOOLKIT_LIBRARY_COUNT] = {0, 10, 9, 8, 7, 6, 5, 4, 1, 2, 3, 11};

// Builds a window; only a window built whole enters its controls in the
// gadget table.
bool build_window(WindowIndex which) {
    const WindowEntry& entry = window_entry(which);
    BuildTable table;
    Object* window = entry.build(&table);
    entry.slot.object = window;
    if (window == nullptr) {
        return false;
    }
    for (int id = 0; id < GID_COUNT; ++id) {
        if (table.gadgets[id] != nullptr) {
            gui().gadgets[id] = table.gadgets[id];
        }
    }
    return true;
}

bool open_toolkit() {
    for (int i = 0; i < TOOLKIT_LIBRARY_COUNT; ++i) {
        if (!open_class(&gui().libraries[i], toolkit_names[i], TOOLKIT_VERSION,
                        &gui().interfaces[i])) {
            return false;
        }
    }
    return true;
}

bool build_main() {
    Screen* screen = LockPubScreen();
    if (screen == nullptr) {
        dos::Printf("Unable to lock the default pubscreen\n");
        std::string why = pubscreen_failure();
        if (!why.empty()) {
            dos::Printf("%s\n", why.c_str());
        }
        return false;
    }
    bool built = build_window(WINDOW_MAIN);
    UnlockPubScreen(screen);
    if (!built) {
        dos::Printf("Unable to create GUI\n");
        return false;
    }
    install_control_settings();
    set_disabled(gadget(GID_DYN_BASIC_GROUP), true);
    set_disabled(gadget(GID_DYN_ACCOUNT_GROUP), true);
    return true;
}

bool build_property_windows() {
    for (WindowIndex which : {WINDOW_SERVER, WINDOW_VHOST, WINDOW_PATH, WINDOW_USER}) {
        if (!build_window(which)) {
            dos::Printf("Unable to create GUI\n");
            return false;
        }
    }
    return true;
}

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

// The window objects' controls leave the gadget table with them.
void forget_gadgets() {
    for (Object*& object : gui().gadgets) {
        object = nullptr;
    }
}

}  // namespace

int open_class(Library** library, const char* name, int version, Interface** interface) {
    *library = OpenLibrary(name, version);
    if (*library == nullptr) {
        dos::Printf("Unable to open '%s' version %ld\n", name, static_cast<long>(version));
        return 0;
    }
    *interface = GetInterface(*library, "main", 1);
    if (*interface == nullptr) {
        dos::Printf("Unable to get the main interface for '%s'\n", name);
        return 0;
    }
    return 1;
}

int gui_init() {
    forget_gadgets();
    install_window_list_views();
    if (!open_toolkit()) {
        return 0;
    }
    gui().port = exec::CreateMsgPort();
    if (gui().port == nullptr) {
        dos::Printf("Unable to create message port\n");
        return 0;
    }
    if (model_lists_new() == 0) {
        dos::Printf("Out of memory\n");
        return 0;
    }
    if (!build_main() || !build_property_windows()) {
        return 0;
    }
    if (mime_init() == 0) {
        return 0;
    }
    remember_prefs_files();
    std::string unread = load_settings_in_use();
    remember_prefs_file_read();
    slots().main.window = WM_OPEN(slots().main.object);
    if (slots().main.window == nullptr) {
        dos::Printf("Unable to open GUI\n");
        return 0;
    }
    if (!unread.empty()) {
        show_problem("Not Read - QuillMarsh Preferences", unread);
    }
    return 1;
}

void show_problem(const char* title, const std::string& lines) {
    std::string body = lines.substr(0, lines.size() - 1);
    EasyRequest(slots().main.object, title, body.c_str(), "OK");
}

void gui_cleanup() {
    mime_free();
    install_basic_settings(nullptr);
    for (int which = WINDOW_MAIN; which < WINDOW_COUNT; ++which) {
        DisposeObject(slot_of(static_cast<WindowIndex>(which)).object);
    }
    forget_gadgets();
    slots() = WindowSlots();
    servers_free();
    index_files_free();
    global_users_free();
    install_list_views(nullptr);
    exec::DeleteMsgPort(gui().port);
    gui().port = nullptr;
    for (int i : close_order) {
        DropInterface(gui().interfaces[i]);
        CloseLibrary(gui().libraries[i]);
        gui().interfaces[i] = nullptr;
        gui().libraries[i] = nullptr;
    }
}
