#include "gui/window_protocol.h"

#include <cstdio>

#include "gui/gui_state.h"

using namespace intuition;

namespace {

// Opens the slot's window (or keeps it open) and reads its signal mask.
void open_slot(WindowSlot& slot) {
    slot.window = WM_OPEN(slot.object);
    // When opening fails, `window` is null and the mask is left alone: 0 for a window that was
    // closed.
    if (slot.window != nullptr) {
        slot.signal_mask = sig_mask_of(slot.object);
    }
}

void close_slot(WindowSlot& slot) {
    WM_CLOSE(slot.object);
    slot.window = nullptr;
    slot.signal_mask = 0;
}

// A template because `title` is an array whose size differs by slot type, and sizeof needs that
// type. The size comes from title_room: SINGLE_TITLE has 17 characters of its own, so a name of
// capacity 32 gives 17 + 31 + 0 + 1 = 49, enough for the longest name without cutting.
template <class Slot>
void set_title(Slot& slot, const char* first, const char* second = nullptr) {
    if (second == nullptr) {
        std::snprintf(slot.title, sizeof slot.title, SINGLE_TITLE, first);
    } else {
        std::snprintf(slot.title, sizeof slot.title, DOUBLE_TITLE, first, second);
    }
    set_window_title(slot.object, slot.title);
}

}  // namespace

WindowSlots& slots() {
    static WindowSlots records;
    return records;
}

void open_server_window(ServerNode* server) {
    ServerSlot& slot = slots().server;
    slot.shown = server;
    set_title(slot, server->name.c_str());
    set_text(gadget(GID_SRV_NAME), server->name.c_str());
    set_number(gadget(GID_SRV_PORT), server->port);
    set_labels(gadget(GID_SRV_VHOST_LIST), server->vhosts());
    set_labels(gadget(GID_SRV_USER_LIST), server->users());
    open_slot(slot);
}

void open_vhost_window(VHostNode* host) {
    VHostSlot& slot = slots().vhost;
    slot.shown = host;
    set_title(slot, host->pattern.c_str(), host->server()->name.c_str());
    set_text(gadget(GID_VH_PATTERN), host->pattern.c_str());
    set_number(gadget(GID_VH_PRIORITY), host->priority());
    set_labels(gadget(GID_VH_PATH_LIST), host->paths());
    open_slot(slot);
}

void open_path_window(PathNode* path) {
    PathSlot& slot = slots().path;
    slot.shown = path;
    set_title(slot, path->virtual_path.c_str(), path->vhost()->pattern.c_str());
    set_text(gadget(GID_PATH_VIRTUAL), path->virtual_path.c_str());
    set_text(gadget(GID_PATH_ACTUAL), path->actual_path.c_str());
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        set_number(gadget(PATH_LEVEL_FIELDS[i]), path->level[i]);
    }
    open_slot(slot);
}

void fill_user_window(UserNode* user) {
    UserSlot& slot = slots().user;
    if (ServerNode* server = user->server()) {
        set_title(slot, user->name.c_str(), server->name.c_str());
    } else {
        set_title(slot, user->name.c_str());
    }
    set_text(gadget(GID_USR_NAME), user->name.c_str());
    set_text(gadget(GID_USR_PASSWORD), user->password.c_str());
    set_number(gadget(GID_USR_LEVEL), user->level);
}

// Filling is separate from opening so that the fields can be set again without changing `shown` or
// opening the window.
void open_user_window(UserNode* user) {
    UserSlot& slot = slots().user;
    slot.shown = user;
    fill_user_window(user);
    open_slot(slot);
}

// A closed window's list goes for good: no refresh attaches it again, so
// the list view keeps no selection for it.
void close_server_window() {
    close_slot(slots().server);
    // Only the host list is detached here. The user list keeps its labels, and
    // close_windows_showing detaches it when they belong to the server it is called for.
    set_labels(gadget(GID_SRV_VHOST_LIST), nullptr);
    slots().server.shown = nullptr;
}

void close_vhost_window() {
    close_slot(slots().vhost);
    set_labels(gadget(GID_VH_PATH_LIST), nullptr);
    slots().vhost.shown = nullptr;
}

void close_path_window() {
    close_slot(slots().path);
    slots().path.shown = nullptr;
}

void close_user_window() {
    close_slot(slots().user);
    slots().user.shown = nullptr;
}
