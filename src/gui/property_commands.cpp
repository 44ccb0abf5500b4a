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
    if (labels_of(gadget(list_view)) == list) {
        refresh_list_view(list_view, list, [] {});
    }
}

void refresh_server_row() {
    refresh_list_view(GID_SERVER_LIST, model().servers, [] {});
}

void refresh_vhost_row(VHostNode* host) {
    if (host->server == slots().server.shown) {
        refresh_row(GID_SRV_VHOST_LIST, host->server->vhosts);
    }
}

void refresh_path_row(PathNode* path) {
    if (path->vhost == slots().vhost.shown) {
        refresh_row(GID_VH_PATH_LIST, path->vhost->paths);
    }
}

void refresh_user_row(UserNode* user) {
    if (user->server == nullptr) {
        refresh_list_view(GID_USER_LIST, model().global_users, [] {});
    } else if (user->server == slots().server.shown) {
        refresh_row(GID_SRV_USER_LIST, user->server->users);
    }
}

// --- Server Properties ---

void new_vhost(ServerNode* server) {
    VHostNode* host = vhost_new("#?mydomain.com", 0);
    if (host == nullptr) {
        return;
    }
    refresh_list_view(GID_SRV_VHOST_LIST, server->vhosts,
                      [server, host] { server_add_vhost(server, host); });
    select_new_row(GID_SRV_VHOST_LIST, host);
    vhost_buttons();
}

// Frees the selected host with its paths, after closing the windows that
// show it or one of its paths.
void release_vhost() {
    VHostNode* host = selected_entry<VHostNode>(GID_SRV_VHOST_LIST);
    if (host != nullptr) {
        refresh_list_view(GID_SRV_VHOST_LIST, host->server->vhosts, [host] { exec::Remove(host); });
        close_windows_showing(host);
        vhost_free(host);
    }
    vhost_buttons();
}

void release_server_user() {
    if (UserNode* user = selected_entry<UserNode>(GID_SRV_USER_LIST)) {
        release_user(GID_SRV_USER_LIST, user->server->users, user);
    }
    user_buttons();
}

void apply_server(ServerNode* server) {
    server->name.set(text_of(gadget(GID_SRV_NAME)));
    sanitize_server_name(server->name.data());
    if (server->name.empty()) {
        server->name.set("Unnamed");
    }
    server_set_port(server, static_cast<std::uint16_t>(number_of(gadget(GID_SRV_PORT))));
    refresh_server_row();
}

// --- Virtual Host Properties ---

void new_path(VHostNode* host) {
    PathNode* path = path_new("/newpath/", "my:new/path", 0, 0, 0, 5);
    if (path == nullptr) {
        return;
    }
    refresh_list_view(GID_VH_PATH_LIST, host->paths,
                      [host, path] { path_insert_sorted(host, path); });
    select_new_row(GID_VH_PATH_LIST, path);
    path_buttons();
}

void delete_path() {
    PathNode* path = selected_entry<PathNode>(GID_VH_PATH_LIST);
    if (path != nullptr) {
        refresh_list_view(GID_VH_PATH_LIST, path->vhost->paths, [path] { exec::Remove(path); });
        close_windows_showing(path);
        path_free(path);
    }
    path_buttons();
}

void apply_vhost(VHostNode* host) {
    host->pattern.set(text_of(gadget(GID_VH_PATTERN)));
    vhost_set_priority(host, static_cast<std::int8_t>(number_of(gadget(GID_VH_PRIORITY))));
    refresh_vhost_row(host);
}

// --- Path Properties ---

// "docs" becomes "/docs/": a virtual path starts and ends with "/".
std::string normalised_virtual_path(const char* text) {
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

void apply_path(PathNode* path) {
    path->virtual_path.set(normalised_virtual_path(text_of(gadget(GID_PATH_VIRTUAL))).c_str());
    path->actual_path.set(text_of(gadget(GID_PATH_ACTUAL)));
    std::size_t length = path->actual_path.length();
    if (length > 0 && path->actual_path.c_str()[length - 1] == '/') {
        path->actual_path.data()[length - 1] = '\0';
    }
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        path_set_level(path, static_cast<PathLevel>(i),
                       static_cast<std::uint8_t>(number_of(gadget(PATH_LEVEL_FIELDS[i]))));
    }
    refresh_path_row(path);
}

// --- User Properties ---

void apply_user(UserNode* user) {
    user->name.set(text_of(gadget(GID_USR_NAME)));
    user_set_password(user, text_of(gadget(GID_USR_PASSWORD)));
    user_set_level(user, static_cast<std::uint16_t>(number_of(gadget(GID_USR_LEVEL))));
    refresh_user_row(user);
}

}  // namespace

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
        case GID_SRV_OK:
            if (server != nullptr) {
                apply_server(server);
            }
            *close_request = true;
            break;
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
        case GID_VH_OK:
            if (host != nullptr) {
                apply_vhost(host);
            }
            *close_request = true;
            break;
        case GID_VH_CANCEL: *close_request = true; break;
        default: break;
    }
}

void path_command(int id, bool* close_request) {
    if (id == GID_PATH_OK && slots().path.shown != nullptr) {
        apply_path(slots().path.shown);
    }
    if (id == GID_PATH_OK || id == GID_PATH_CANCEL) {
        *close_request = true;
    }
}

void user_command(int id, bool* close_request) {
    if (id == GID_USR_OK && slots().user.shown != nullptr) {
        apply_user(slots().user.shown);
    }
    if (id == GID_USR_OK || id == GID_USR_CANCEL) {
        *close_request = true;
    }
}
