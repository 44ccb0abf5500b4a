#include "gui/release.h"

#include "gui/toolkit/toolkit.h"
#include "gui/window_protocol.h"
#include "model/model.h"

void close_windows_showing(VHostNode* host) {
    if (slots().vhost.shown == host) {
        close_vhost_window();
    }
    for (PathNode* path = exec::first<PathNode>(host->paths); path != nullptr;
         path = exec::next(path)) {
        if (slots().path.shown == path) {
            close_path_window();
        }
    }
}

void release_user(GadgetId list_view, exec::List* list, UserNode* user) {
    refresh_list_view(list_view, list, [user] { exec::Remove(user); });
    if (slots().user.shown == user) {
        close_user_window();
    }
    user_free(user);
}
