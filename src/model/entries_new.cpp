// Making and placing entries.
#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>

#include "model/list_views.h"
#include "model/model.h"
#include "platform/exec/alloc.h"

using intuition::AllocListBrowserNode;

namespace {

// Takes the highest port in the server list, starting from 79 so that an empty list gives 80;
// servers on 80 and 8080 give 8081. A server in no list is not counted, so two made in a row with
// port 0 get the same port unless the first is put into the list in between.
std::uint16_t automatic_port() {
    std::uint16_t highest = 79;
    for (const ServerNode* server : exec::entries<ServerNode>(model().servers)) {
        highest = std::max(highest, server->port);
    }
    // After 65535 the sum 65536 wraps to 0 in 16 bits; it becomes 1, since server_new takes port 0
    // as a request for an automatic one.
    std::uint16_t port = static_cast<std::uint16_t>(highest + 1);
    return port != 0 ? port : 1;
}

// Appends `node` to `list` inside the refresh of the list view that shows it.
void append_shown(GadgetId list_view, exec::List* list, exec::Node* node) {
    // The list view must let go of the list before a node is linked in, and gets the same list
    // back afterwards.
    list_views().detach(list_view);
    exec::AddTail(list, node);
    list_views().attach(list_view, list);
}

}  // namespace

ServerNode* server_new(std::string_view name, std::uint16_t port) {
    ServerNode* server = AllocListBrowserNode<ServerNode>(2);
    if (server == nullptr) {
        return nullptr;
    }
    exec::NewList(server->vhosts());
    exec::NewList(server->users());
    if (!server->name.set(name)) {
        server_free(server);
        return nullptr;
    }
    server_set_port(server, port != 0 ? port : automatic_port());
    return server;
}

VHostNode* vhost_new(std::string_view pattern, std::int8_t priority) {
    std::size_t pattern_room = decltype(VHostNode::pattern)::room_for(pattern);
    VHostNode* host = AllocListBrowserNode<VHostNode>(2, sizeof(exec::List) + pattern_room);
    if (host == nullptr) {
        return nullptr;
    }
    char* room = reinterpret_cast<char*>(host + 1);
    exec::NewList(new (room) exec::List);
    host->pattern.place(room + sizeof(exec::List), pattern);
    host->pattern_behind = pattern_room != 0;
    vhost_set_priority(host, priority);
    return host;
}

PathNode* path_new(std::string_view virtual_path, std::string_view actual_path, std::uint8_t read,
                   std::uint8_t dirlist, std::uint8_t subdirs, std::uint8_t links) {
    std::size_t virtual_room = decltype(PathNode::virtual_path)::room_for(virtual_path);
    std::size_t actual_room = decltype(PathNode::actual_path)::room_for(actual_path);
    PathNode* path = AllocListBrowserNode<PathNode>(6, virtual_room + actual_room);
    if (path == nullptr) {
        return nullptr;
    }
    char* room = reinterpret_cast<char*>(path + 1);
    path->virtual_path.place(room, virtual_path);
    path->actual_path.place(room + virtual_room, actual_path);
    path->texts_behind = static_cast<std::uint8_t>((virtual_room != 0) + (actual_room != 0));
    // The levels' setter only sets them: set at once, in one store.
    const std::uint8_t levels[LEVEL_COUNT] = {read, dirlist, subdirs, links};
    std::memcpy(path->level, levels, sizeof levels);
    return path;
}

UserNode* user_new(ServerNode* shown_server, ServerNode* owner, std::string_view name,
                   std::string_view password, std::uint16_t level) {
    UserNode* user = AllocListBrowserNode<UserNode>(3);
    if (user == nullptr) {
        return nullptr;
    }
    // A new user's password is empty already.
    if (!user->name.set(name) || (!password.empty() && user_set_password(user, password) == 0)) {
        user_free(user);
        return nullptr;
    }
    user_set_level(user, level);
    user->flags = 1;
    if (owner == nullptr) {
        append_shown(GID_USER_LIST, model().global_users, user);
    } else if (owner == shown_server) {
        append_shown(GID_SRV_USER_LIST, owner->users(), user);
    } else {
        exec::AddTail(owner->users(), user);
    }
    return user;
}

MimeNode* mime_add(std::string_view extension, std::string_view type) {
    MimeNode* mime = AllocListBrowserNode<MimeNode>(2);
    if (mime == nullptr) {
        return nullptr;
    }
    if (!mime->extension.set(extension) || !mime->type.set(type)) {
        mime_entry_free(mime);
        return nullptr;
    }
    append_shown(GID_MIME_LIST, model().mime_types, mime);
    return mime;
}

IndexNode* index_add(std::string_view name) {
    IndexNode* index = AllocListBrowserNode<IndexNode>(1);
    if (index == nullptr) {
        return nullptr;
    }
    if (!index->name.set(name)) {
        index_entry_free(index);
        return nullptr;
    }
    append_shown(GID_INDEX_LIST, model().index_files, index);
    return index;
}

void server_add_vhost(ServerNode* server, VHostNode* host) {
    exec::Enqueue(server->vhosts(), host);
}

namespace {

// The keys the lists are sorted by: a host's priority, from the lowest, and
// the length of a path's virtual path.
constexpr int PRIORITIES = 256;
constexpr int PATH_LENGTHS = capacity_of(&PathNode::virtual_path);
static_assert(PATH_LENGTHS <= exec::MOST_KEYS);

int priority_key(const exec::Node* host) { return host->pri + PRIORITIES / 2; }

int path_length_key(const exec::Node* path) {
    return static_cast<int>(static_cast<const PathNode*>(path)->virtual_path.length());
}

// Appends `node` to `list`; false when its key is higher than the tail's,
// the node it goes behind.
bool append_in_order(exec::List* list, exec::Node* node, exec::Key key) {
    exec::Node* tail = exec::last_node(list);
    exec::AddTail(list, node);
    return tail == nullptr || key(node) <= key(tail);
}

}  // namespace

bool server_append_vhost(ServerNode* server, VHostNode* host) {
    return append_in_order(server->vhosts(), host, priority_key);
}

bool vhost_append_path(VHostNode* host, PathNode* path, std::size_t length) {
    assert(length == path->virtual_path.length());
    auto* tail = static_cast<PathNode*>(exec::last_node(host->paths()));
    exec::AddTail(host->paths(), path);
    return tail == nullptr || length <= tail->virtual_path.length();
}

void server_sort_vhosts(ServerNode* server) {
    exec::sort_by_falling_key(server->vhosts(), priority_key, PRIORITIES);
}

void vhost_sort_paths(VHostNode* host) {
    exec::sort_by_falling_key(host->paths(), path_length_key, PATH_LENGTHS);
}

void path_insert_sorted(VHostNode* host, PathNode* path) {
    std::size_t length = path->virtual_path.length();
    PathNode* shorter = exec::first<PathNode>(host->paths());
    while (shorter != nullptr && shorter->virtual_path.length() >= length) {
        shorter = exec::next(shorter);
    }
    if (shorter == nullptr) {
        exec::AddTail(host->paths(), path);
    } else {
        exec::Insert(host->paths(), path, shorter->pred);
    }
}
