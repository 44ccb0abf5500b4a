// Releases of entries that property windows may show: every window that
// shows the entry or one of its children is closed first.
#pragma once

#include "model/entries.h"
#include "model/gadget_ids.h"

// Closes the Virtual Host Properties window when it shows `host`, and the
// Path Properties window when it shows one of the host's paths.
void close_windows_showing(VHostNode* host);

// Takes `user` out of `list` inside the refresh of `list_view`, closes the
// User Properties window when it shows the user, and frees it.
void release_user(GadgetId list_view, exec::List* list, UserNode* user);
