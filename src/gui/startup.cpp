#include "gui/startup.h"

#include <string>

#include "gui/control_settings.h"
#include "gui/controls/controls.h"
#include "gui/gui_state.h"
#include "gui/settings_read.h"
#include "gui/window_table.h"
#include "model/basic_settings.h"
#include "model/list_views.h"
#include "model/model.h"
#include "platform/dos/dos.h"
#include "platform/dos/output.h"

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
        // Name, library and interface share the index i, and close_order names the same indexes at
        // shutdown. A reordering of toolkit_names therefore has to be carried over to close_order,
        // which must hold each index once.
        if (!open_class(&gui().libraries[i], toolkit_names[i], TOOLKIT_VERSION,
                        &gui().interfaces[i])) {
            return false;
        }
    }
    return true;
}

// Locks the screen and builds every window. Returns "", or why not as
// lines to print.
std::string build_windows() {
    Screen* screen = LockPubScreen();
    if (screen == nullptr) {
        std::string why = pubscreen_failure();
        return "Unable to lock the default pubscreen\n" + (why.empty() ? "" : why + "\n");
    }
    bool built = build_window(WINDOW_MAIN);
    UnlockPubScreen(screen);
    for (WindowIndex which : {WINDOW_SERVER, WINDOW_VHOST, WINDOW_PATH, WINDOW_USER}) {
        built = built && build_window(which);
    }
    return built ? "" : "Unable to create GUI\n";
}

// Shows what was read in the main window: the model's lists in its list
// views, the scalar settings in its controls.
void show_settings_read(const PlainSettings& settings) {
    install_window_list_views();
    list_views().attach(GID_SERVER_LIST, model().servers);
    list_views().attach(GID_USER_LIST, model().global_users);
    list_views().attach(GID_MIME_LIST, model().mime_types);
    list_views().attach(GID_INDEX_LIST, model().index_files);
    install_control_settings(settings);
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
        // The cast makes the argument match %ld, as an int passed through variable arguments is
        // not widened to long.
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
    if (mime_init() == 0) {
        return 0;
    }
    // The file is read while the display is connected to and the windows
    // are made, where the screen leaves standard output to the program
    // for the reader's messages; else once the windows are made. What went
    // wrong with the windows is printed after the reader's messages.
    SettingsRead read;
    bool apart = !screen_takes_output();
    if (apart) {
        read.begin();
    }
    std::string failure = build_windows();
    std::string unread = apart || failure.empty() ? read.end() : "";
    if (!failure.empty()) {
        dos::Printf("%s", failure.c_str());
        return 0;
    }
    show_settings_read(read.settings());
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
    // Drops the newline that ends the last line: "a\nb\n" has four characters and keeps three,
    // "a\nb". With empty text the size minus one wraps to the largest value, and substr then gives
    // an empty string.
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
