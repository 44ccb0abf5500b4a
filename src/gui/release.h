// Releases of entries that property windows may show: every window that
// shows the entry or one of its children is closed first.
#pragma once

#include "model/entries.h"
#include "model/gadget_ids.h"

// Close every property window that shows the entry or an entry under it;
// harmless when none does. For a server, the Server Properties window's
// user list also lets go of the server's users.
void close_windows_showing(ServerNode* server);
void close_windows_showing(VHostNode* host);
void close_windows_showing(PathNode* path);
void close_windows_showing(UserNode* user);

// Takes `user` out of `list` inside the refresh of `list_view`, closes the
// User Properties window when it shows the user, and frees it.
void release_user(GadgetId list_view, exec::List* list, UserNode* user);
