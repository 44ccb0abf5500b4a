/*
 * Makes and releases the model's lists, the MIME list last.
 */
#include "prefsfile/prefs_model.h"

#include "model/model.h"
#include "platform/exec/alloc.h"

int prefs_model_new() { return model_lists_new() != 0 && mime_init() != 0 ? 1 : 0; }

void prefs_model_free() {
    mime_free();
    servers_free();
    index_files_free();
    global_users_free();
}

void prefs_model_free_at_exit() {
    // Emptied first, so that model() keeps no pointer to the objects freed next.
    model() = ModelLists();
    exec::free_all_objects<exec::List, ServerNode, VHostNode, PathNode, UserNode, MimeNode,
                           IndexNode>();
}
