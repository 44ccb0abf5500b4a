#include "prefsfile/prefs_model.h"

#include "model/model.h"
#include "prefsfile/save_prefs.h"

int prefs_model_new() { return model_lists_new() != 0 && mime_init() != 0 ? 1 : 0; }

void prefs_model_free() {
    save_prefs_free_buffers();
    mime_free();
    servers_free();
    index_files_free();
    global_users_free();
}
