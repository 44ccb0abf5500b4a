// The loop's records of the five windows, and how a property window is
// opened for one entry and closed again.
#pragma once

#include <cstdint>
#include <cstring>

#include "gui/gui_state.h"
#include "model/entries.h"
#include "model/gadget_ids.h"
#include "model/text.h"
#include "platform/intuition/intuition.h"

struct WindowSlot {
    intuition::Object* object = nullptr;
    intuition::Window* window = nullptr;  // none while closed
    std::uint32_t signal_mask = 0;        // 0 while closed
};

// The characters of a title format without its conversions.
constexpr std::size_t format_length(const char* format) {
    std::size_t length = 0;
    for (const char* c = format; *c != '\0'; ++c) {
        if (*c == '%' && c[1] == 's') {
            ++c;
        } else {
            ++length;
        }
    }
    return length;
}

inline constexpr const char SINGLE_TITLE[] = "Properties for '%s'";
inline constexpr const char DOUBLE_TITLE[] = "Properties for '%s' on '%s'";

// A property window's record: its shown entry and its title, with room for
// the longest title its format can give.
template <class Entry, std::size_t TitleCapacity>
struct PropertySlot : WindowSlot {
    Entry* shown = nullptr;
    char title[TitleCapacity] = {};
};

// Title room: the format's own characters, the texts it names (given by
// their capacities) without their zeros, and one zero.
constexpr std::size_t title_room(const char* format, std::size_t first, std::size_t second = 1) {
    return format_length(format) + (first - 1) + (second - 1) + 1;
}

using ServerSlot =
    PropertySlot<ServerNode, title_room(SINGLE_TITLE, capacity_of(&ServerNode::name))>;
using VHostSlot = PropertySlot<VHostNode, title_room(DOUBLE_TITLE, capacity_of(&VHostNode::pattern),
                                                     capacity_of(&ServerNode::name))>;
using PathSlot =
    PropertySlot<PathNode, title_room(DOUBLE_TITLE, capacity_of(&PathNode::virtual_path),
                                      capacity_of(&VHostNode::pattern))>;
using UserSlot = PropertySlot<UserNode, title_room(DOUBLE_TITLE, capacity_of(&UserNode::name),
                                                   capacity_of(&ServerNode::name))>;

struct WindowSlots {
    WindowSlot main;
    ServerSlot server;
    VHostSlot vhost;
    PathSlot path;
    UserSlot user;
};

WindowSlots& slots();

// The record of the window `which`, as the window table has it.
WindowSlot& slot_of(WindowIndex which);

// The window object of `which`; none before start-up has built it.
inline intuition::Object* window_object(WindowIndex which) { return slot_of(which).object; }

// The Path Properties window's four level fields, in the order of the levels.
inline constexpr GadgetId PATH_LEVEL_FIELDS[LEVEL_COUNT] = {GID_PATH_READ, GID_PATH_DIRLIST,
                                                            GID_PATH_SUBDIRS, GID_PATH_LINKS};

// Open the property window for `entry` (never none), or re-target it when
// it is open: fields typed into it and not applied with OK are lost.
void open_server_window(ServerNode* server);
void open_vhost_window(VHostNode* host);
void open_path_window(PathNode* path);
void open_user_window(UserNode* user);

// Sets the User Properties window's title and fields from `user`.
void fill_user_window(UserNode* user);

// Close a property window, forget its entry and detach its list; harmless
// on a window that is closed.
void close_server_window();
void close_vhost_window();
void close_path_window();
void close_user_window();
