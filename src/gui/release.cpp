/*
 * Finds the windows to close by comparing entries with the `shown` pointer of each window slot.
 * The overloads hand control down the tree: a server to its hosts and users, a host to its paths.
 * release_user unlinks the user, closes its window and frees it last, as the comparison needs the
 * entry.
 */
#include "gui/release.h"

#include "gui/controls/controls.h"
#include "gui/gui_state.h"
#include "gui/window_protocol.h"
#include "model/model.h"

using namespace intuition;

void close_windows_showing(ServerNode* server) {
    if (slots().server.shown == server) {
        close_server_window();
    }
    for (VHostNode* host : exec::entries<VHostNode>(server->vhosts())) {
        close_windows_showing(host);
    }
    for (UserNode* user : exec::entries<UserNode>(server->users())) {
        close_windows_showing(user);
    }
    // The user list stays attached after the window closes.
    if (labels_of(gadget(GID_SRV_USER_LIST)) == server->users()) {
        // Otherwise the gadget would keep pointing at this list after the caller has freed the
        // server.
        set_labels(gadget(GID_SRV_USER_LIST), nullptr);
    }
}

void close_windows_showing(VHostNode* host) {
    if (slots().vhost.shown == host) {
        close_vhost_window();
    }
    for (PathNode* path : exec::entries<PathNode>(host->paths())) {
        close_windows_showing(path);
    }
}

void close_windows_showing(PathNode* path) {
    if (slots().path.shown == path) {
        close_path_window();
    }
}

void close_windows_showing(UserNode* user) {
    if (slots().user.shown == user) {
        close_user_window();
    }
}

void release_user(GadgetId list_view, exec::List* list, UserNode* user) {
    refresh_list_view(list_view, list, [user] { exec::Remove(user); });
    close_windows_showing(user);
    user_free(user);
}
