// What each control of the four property windows does.
#include <string>

#include "gui/commands.h"
#include "gui/controls/controls.h"
#include "gui/gui_state.h"
#include "gui/release.h"
#include "gui/window_protocol.h"
#include "model/model.h"

using namespace intuition;

const char* const NEW_USER_PASSWORD = QM_NEW_USER_PASSWORD;

namespace {

void vhost_buttons() {
    enable_with_selection(GID_SRV_VHOST_LIST, GID_SRV_VHOST_PROPS, GID_SRV_VHOST_DELETE);
}

void user_buttons() {
    enable_with_selection(GID_SRV_USER_LIST, GID_SRV_USER_PROPS, GID_SRV_USER_DELETE);
}

void path_buttons() {
    enable_with_selection(GID_VH_PATH_LIST, GID_VH_PATH_PROPS, GID_VH_PATH_DELETE);
}

// --- Rows shown again where a list view shows their list ---

void refresh_row(GadgetId list_view, exec::List* list) {
    // A list view may show another entry's list, or none, at this moment. Only a view whose labels
    // are this very list is refreshed, and the empty change function means that its rows are just
    // shown again.
    if (labels_of(gadget(list_view)) == list) {
        refresh_list_view(list_view, list, [] {});
    }
}

void refresh_server_row() {
    refresh_list_view(GID_SERVER_LIST, model().servers, [] {});
}

void refresh_vhost_row(VHostNode* host) {
    ServerNode* server = host->server();
    // The null test comes first because `shown` can be null too: two nulls would compare equal,
    // and server->vhosts() would then follow a null pointer.
    if (server != nullptr && server == slots().server.shown) {
        refresh_row(GID_SRV_VHOST_LIST, server->vhosts());
    }
}

void refresh_path_row(PathNode* path) {
    VHostNode* host = path->vhost();
    if (host != nullptr && host == slots().vhost.shown) {
        refresh_row(GID_VH_PATH_LIST, host->paths());
    }
}

void refresh_user_row(UserNode* user) {
    ServerNode* server = user->server();
    // A user without a server is a global one, listed in the main window. A server's users need a
    // refresh only while that server is the one shown.
    if (server == nullptr) {
        refresh_list_view(GID_USER_LIST, model().global_users, [] {});
    } else if (server == slots().server.shown) {
        refresh_row(GID_SRV_USER_LIST, server->users());
    }
}

// --- Server Properties ---

void new_vhost(ServerNode* server) {
    VHostNode* host = vhost_new("#?mydomain.com", 0);
    if (host == nullptr) {
        return;
    }
    // The host is linked inside the refresh, not before it, so that the list does not change under
    // a view that is showing it.
    refresh_list_view(GID_SRV_VHOST_LIST, server->vhosts(),
                      [server, host] { server_add_vhost(server, host); });
    select_new_row(GID_SRV_VHOST_LIST, host);
    vhost_buttons();
}

// Frees the selected host with its paths, after closing the windows that
// show it or one of its paths.
void release_vhost() {
    VHostNode* host = selected_entry<VHostNode>(GID_SRV_VHOST_LIST);
    if (host != nullptr) {
        // The order matters: the list is reached through the host before the host is unlinked,
        // windows are closed while the host and its paths still exist to be compared with what is
        // shown, and the memory goes last.
        refresh_list_view(GID_SRV_VHOST_LIST, host->server()->vhosts(),
                          [host] { exec::Remove(host); });
        close_windows_showing(host);
        vhost_free(host);
    }
    vhost_buttons();
}

void release_server_user() {
    if (UserNode* user = selected_entry<UserNode>(GID_SRV_USER_LIST)) {
        release_user(GID_SRV_USER_LIST, user->server()->users(), user);
    }
    user_buttons();
}

// The OK of each property window applies every field or, when memory runs
// out for a text, none: the entry stays as it was, and the window open.

bool apply_server(ServerNode* server) {
    // This window has a single text, so it is set straight into the entry. apply_path and
    // apply_user need NewText because their second text may fail after the first was stored.
    if (!server->name.set(text_of(gadget(GID_SRV_NAME)))) {
        return false;
    }
    // The name is cleaned in place before the test for an empty one, which so catches both an
    // empty field and a name of which nothing is left.
    sanitize_server_name(server->name.data());
    if (server->name.empty()) {
        server->name.set("Unnamed");
    }
    server_set_port(server, static_cast<std::uint16_t>(number_of(gadget(GID_SRV_PORT))));
    refresh_server_row();
    return true;
}

// --- Virtual Host Properties ---

void new_path(VHostNode* host) {
    PathNode* path = path_new("/newpath/", "my:new/path", 0, 0, 0, 5);
    if (path == nullptr) {
        return;
    }
    // The path goes to its sorted place, which need not be the last row, so the row to select is
    // found by its node and not by position.
    refresh_list_view(GID_VH_PATH_LIST, host->paths(),
                      [host, path] { path_insert_sorted(host, path); });
    select_new_row(GID_VH_PATH_LIST, path);
    path_buttons();
}

void delete_path() {
    PathNode* path = selected_entry<PathNode>(GID_VH_PATH_LIST);
    if (path != nullptr) {
        refresh_list_view(GID_VH_PATH_LIST, path->vhost()->paths(), [path] { exec::Remove(path); });
        close_windows_showing(path);
        path_free(path);
    }
    path_buttons();
}

bool apply_vhost(VHostNode* host) {
    if (!host->pattern.set(text_of(gadget(GID_VH_PATTERN)))) {
        return false;
    }
    vhost_set_priority(host, static_cast<std::int8_t>(number_of(gadget(GID_VH_PRIORITY))));
    refresh_vhost_row(host);
    return true;
}

// --- Path Properties ---

// "docs" becomes "/docs/": a virtual path starts and ends with "/".
std::string normalised_virtual_path(const char* text) {
    // An empty field gives "/": its first character is the terminating zero, so a slash is put in
    // front, and back() finds that slash and adds no second one. This first step also ensures that
    // back() has a character to read.
    std::string path;
    if (text[0] != '/') {
        path += '/';
    }
    path += text;
    if (path.back() != '/') {
        path += '/';
    }
    return path;
}

// "work:site/" becomes "work:site": an actual path ends without its last "/".
template <std::size_t N, std::size_t FIELD>
void drop_last_slash(Text<N, FIELD>* path) {
    // Only one slash goes: "work:site//" becomes "work:site/". The length test keeps the index
    // from wrapping below zero on an empty text.
    std::size_t length = path->length();
    if (length > 0 && path->c_str()[length - 1] == '/') {
        path->data()[length - 1] = '\0';
    }
}

bool apply_path(PathNode* path) {
    NewText<decltype(PathNode::virtual_path)> virtual_path;
    NewText<decltype(PathNode::actual_path)> actual_path;
    // Both texts are built apart from the entry, so a return here leaves its texts and levels
    // untouched, whichever of the two failed.
    if (!virtual_path.text.set(normalised_virtual_path(text_of(gadget(GID_PATH_VIRTUAL)))) ||
        !actual_path.text.set(text_of(gadget(GID_PATH_ACTUAL)))) {
        return false;
    }
    drop_last_slash(&actual_path.text);
    virtual_path.replace(&path->virtual_path);
    actual_path.replace(&path->actual_path);
    // Field i holds level i, so PATH_LEVEL_FIELDS must keep the order of PathLevel.
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        path_set_level(path, static_cast<PathLevel>(i),
                       static_cast<std::uint8_t>(number_of(gadget(PATH_LEVEL_FIELDS[i]))));
    }
    refresh_path_row(path);
    return true;
}

// --- User Properties ---

bool apply_user(UserNode* user) {
    NewText<decltype(UserNode::name)> name;
    NewText<decltype(UserNode::password)> password;
    if (!name.text.set(text_of(gadget(GID_USR_NAME))) ||
        !password.text.set(text_of(gadget(GID_USR_PASSWORD)))) {
        return false;
    }
    name.replace(&user->name);
    password.replace(&user->password);
    user_set_level(user, static_cast<std::uint16_t>(number_of(gadget(GID_USR_LEVEL))));
    refresh_user_row(user);
    return true;
}

}  // namespace

// New and Delete change the model at once, so Cancel does not take them back; it only leaves the
// field values unapplied. `close_request` is written by OK and Cancel alone and keeps the caller's
// value for other ids.
void server_command(int id, bool* close_request) {
    ServerNode* server = slots().server.shown;
    switch (id) {
        case GID_SRV_VHOST_LIST: vhost_buttons(); break;
        case GID_SRV_VHOST_NEW:
            if (server != nullptr) {
                new_vhost(server);
            }
            break;
        case GID_SRV_VHOST_PROPS:
            if (VHostNode* host = selected_entry<VHostNode>(GID_SRV_VHOST_LIST)) {
                open_vhost_window(host);
            }
            break;
        case GID_SRV_VHOST_DELETE: release_vhost(); break;
        case GID_SRV_USER_LIST: user_buttons(); break;
        case GID_SRV_USER_NEW:
            if (server != nullptr) {
                user_new(server, server, "New User", NEW_USER_PASSWORD, 1);
            }
            break;
        case GID_SRV_USER_PROPS:
            if (UserNode* user = selected_entry<UserNode>(GID_SRV_USER_LIST)) {
                open_user_window(user);
            }
            break;
        case GID_SRV_USER_DELETE: release_server_user(); break;
        // With no server shown there is nothing to apply, so OK just closes, and || keeps
        // apply_server from getting a null. A false from it keeps the window open.
        case GID_SRV_OK: *close_request = server == nullptr || apply_server(server); break;
        case GID_SRV_CANCEL: *close_request = true; break;
        default: break;
    }
}

void vhost_command(int id, bool* close_request) {
    VHostNode* host = slots().vhost.shown;
    switch (id) {
        case GID_VH_PATH_LIST: path_buttons(); break;
        case GID_VH_PATH_NEW:
            if (host != nullptr) {
                new_path(host);
            }
            break;
        case GID_VH_PATH_PROPS:
            if (PathNode* path = selected_entry<PathNode>(GID_VH_PATH_LIST)) {
                open_path_window(path);
            }
            break;
        case GID_VH_PATH_DELETE: delete_path(); break;
        case GID_VH_OK: *close_request = host == nullptr || apply_vhost(host); break;
        case GID_VH_CANCEL: *close_request = true; break;
        default: break;
    }
}

// This window has no list of its own, so OK and Cancel are the only ids handled.
void path_command(int id, bool* close_request) {
    PathNode* path = slots().path.shown;
    if (id == GID_PATH_OK) {
        *close_request = path == nullptr || apply_path(path);
    } else if (id == GID_PATH_CANCEL) {
        *close_request = true;
    }
}

void user_command(int id, bool* close_request) {
    UserNode* user = slots().user.shown;
    if (id == GID_USR_OK) {
        *close_request = user == nullptr || apply_user(user);
    } else if (id == GID_USR_CANCEL) {
        *close_request = true;
    }
}
