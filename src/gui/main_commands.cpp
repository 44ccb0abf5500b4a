// What each control of the main window does.
#include <iterator>
#include <string>

#include "gui/changed_files.h"
#include "gui/commands.h"
#include "gui/controls/controls.h"
#include "gui/event_loop.h"
#include "gui/gui_state.h"
#include "gui/release.h"
#include "gui/startup.h"
#include "gui/window_protocol.h"
#include "model/model.h"
#include "platform/dos/dos.h"
#include "platform/dos/output.h"
#include "prefsfile/prefs_files.h"
#include "prefsfile/save_prefs.h"

using namespace intuition;

namespace {

void enable(GadgetId id, bool enabled) { set_disabled(gadget(id), !enabled); }

// An edit field follows the selection: enabled showing the entry's text,
// or disabled and empty.
void follow(GadgetId field, const char* text) {
    // Just a null pointer disables the field; an entry whose text is empty still gets an enabled
    // one.
    enable(field, text != nullptr);
    set_text(gadget(field), text != nullptr ? text : "");
}

// --- Index files ---

void index_selection_update() {
    IndexNode* index = selected_entry<IndexNode>(GID_INDEX_LIST);
    // The entry is remembered as well as shown, because index_name_edit writes to the remembered
    // entry and does not ask for the selection again.
    loop_state().current_index = index;
    follow(GID_INDEX_NAME, index != nullptr ? index->name.c_str() : nullptr);
    enable(GID_INDEX_DELETE, index != nullptr);
}

void index_new() {
    IndexNode* index = index_add("index.html");
    if (index == nullptr) {
        return;
    }
    select_new_row(GID_INDEX_LIST, index);
    index_selection_update();
}

void index_delete() {
    IndexNode* index = selected_entry<IndexNode>(GID_INDEX_LIST);
    if (index != nullptr) {
        // The entry is unlinked and freed while the list view is detached, so the control does not
        // hold a list with a freed node in it.
        refresh_list_view(GID_INDEX_LIST, model().index_files, [index] {
            exec::Remove(index);
            index_entry_free(index);
        });
        // The remembered entry has just been freed, and an edit of the name field must not reach
        // it.
        loop_state().current_index = nullptr;
    }
    index_selection_update();
}

void index_name_edit() {
    IndexNode* index = loop_state().current_index;
    if (index == nullptr) {
        return;
    }
    // The list view is detached while the name changes, since its row may be drawn from that text.
    refresh_list_view(GID_INDEX_LIST, model().index_files,
                      [index] { index->name.set(text_of(gadget(GID_INDEX_NAME))); });
}

// --- Servers ---

void server_selection_update() {
    enable_with_selection(GID_SERVER_LIST, GID_SERVER_PROPS, GID_SERVER_DELETE);
}

void server_new_command() {
    // A new server gets one host, whose pattern "#?" matches any name, and one path from "/" to
    // "htdocs". All three are made before any is linked, so a failure on the way leaves the list
    // of servers as it was.
    ServerNode* server = server_new("New Server", 0);
    if (server == nullptr) {
        return;
    }
    VHostNode* host = vhost_new("#?", -128);
    if (host == nullptr) {
        server_free(server);
        return;
    }
    PathNode* path = path_new("/", "htdocs", 0, 0, 0, 5);
    if (path == nullptr) {
        // The host is not linked to the server yet, so freeing the server would not reach it; each
        // is freed by itself.
        vhost_free(host);
        server_free(server);
        return;
    }
    // The host and its path are linked first, so that the list view gets a server that is already
    // complete.
    server_add_vhost(server, host);
    path_insert_sorted(host, path);
    refresh_list_view(GID_SERVER_LIST, model().servers,
                      [server] { exec::AddTail(model().servers, server); });
    select_new_row(GID_SERVER_LIST, server);
    server_selection_update();
}

void server_properties() {
    if (ServerNode* server = selected_entry<ServerNode>(GID_SERVER_LIST)) {
        open_server_window(server);
    }
}

// Frees a server with everything under it, after closing every window
// that shows it or one of its entries.
void release_server() {
    ServerNode* server = selected_entry<ServerNode>(GID_SERVER_LIST);
    if (server != nullptr) {
        refresh_list_view(GID_SERVER_LIST, model().servers, [server] { exec::Remove(server); });
        close_windows_showing(server);
        // The window slots may point to the server or to an entry under it until their windows
        // close, so the free has to come last.
        server_free(server);
    }
    server_selection_update();
}

// --- Global users ---

void user_selection_update() {
    enable_with_selection(GID_USER_LIST, GID_USER_PROPS, GID_USER_DELETE);
}

void user_properties() {
    if (UserNode* user = selected_entry<UserNode>(GID_USER_LIST)) {
        open_user_window(user);
    }
}

void user_delete() {
    if (UserNode* user = selected_entry<UserNode>(GID_USER_LIST)) {
        // The users of a server go through the same release, with their own list view and list.
        release_user(GID_USER_LIST, model().global_users, user);
    }
    user_selection_update();
}

// --- MIME types ---

void mime_selection_update() {
    MimeNode* mime = selected_entry<MimeNode>(GID_MIME_LIST);
    // Both MIME fields edit this remembered entry, so it has to change together with what they
    // show.
    loop_state().current_mime = mime;
    follow(GID_MIME_EXT, mime != nullptr ? mime->extension.c_str() : nullptr);
    follow(GID_MIME_TYPE, mime != nullptr ? mime->type.c_str() : nullptr);
    enable(GID_MIME_DELETE, mime != nullptr);
}

void mime_new() {
    MimeNode* mime = mime_add("", "");
    if (mime == nullptr) {
        return;
    }
    select_new_row(GID_MIME_LIST, mime);
    mime_selection_update();
}

void mime_delete() {
    MimeNode* mime = selected_entry<MimeNode>(GID_MIME_LIST);
    if (mime != nullptr) {
        refresh_list_view(GID_MIME_LIST, model().mime_types, [mime] {
            exec::Remove(mime);
            mime_entry_free(mime);
        });
        // Keeps mime_field_edit away from the entry that was just freed.
        loop_state().current_mime = nullptr;
    }
    mime_selection_update();
}

void mime_field_edit(GadgetId field) {
    MimeNode* mime = loop_state().current_mime;
    if (mime == nullptr) {
        return;
    }
    refresh_list_view(GID_MIME_LIST, model().mime_types, [mime, field] {
        const char* text = text_of(gadget(field));
        // One function serves both fields; the gadget ID tells which text of the entry takes the
        // new value.
        if (field == GID_MIME_EXT) {
            mime->extension.set(text);
        } else {
            mime->type.set(text);
        }
    });
}

// --- DynDNS, Save, Use, Cancel ---

void dyndns_switch() {
    // The state is read from the checkbox and not toggled here, so a repeated call leaves the
    // groups as they are.
    bool active = checkbox_selected(GID_DYN_ACTIVE);
    set_disabled(gadget(GID_DYN_BASIC_GROUP), !active);
    set_disabled(gadget(GID_DYN_ACCOUNT_GROUP), !active);
}

// The files that Save writes, in order; Use writes the last only.
const char* const PREFS_FILES[] = {PREFS_PERMANENT, PREFS_IN_USE};
// A count picks files from the end of the table: 2 starts at index 0 and takes both, while 1
// starts at index 1 and takes PREFS_IN_USE alone.
constexpr int PREFS_FILE_COUNT = static_cast<int>(std::size(PREFS_FILES));

// The failure to write `file`, printed, for the message of a failed save.
std::string write_failure(const char* file, const std::string& reason) {
    std::string message = "Unable to write " + dos::quoted_name(file) + ": " + reason + "\n";
    dos::Printf("%s", message.c_str());
    return message;
}

// Writes `file`; a failure is printed with its reason and added to `failures`.
void write_prefs(const char* file, std::string* failures) {
    SaveReport report;
    if (save_prefs(file, &report, checked_stamp_of_prefs_file(file)) != 0) {
        remember_prefs_file(file);
        return;
    }
    *failures += write_failure(file, save_failure_reason(report));
}

// Quits when every write succeeded; otherwise says so and goes on, with
// every edit in place, so that the user can try again or cancel.
void finish_writing(const std::string& failures) {
    // The text doubles as the success flag, because write_prefs adds to it just when a write
    // fails.
    if (failures.empty()) {
        loop_state().quit = true;
        return;
    }
    show_problem("Not Saved - QuillMarsh Preferences", failures);
}

void ask_or_write(int count);

// Writes the last `count` of the files, each right after checking that no
// one changed it since the editor knew it; at a file that was changed,
// asks about it and the rest first.
void write_files(int count) {
    std::string failures;
    for (int i = PREFS_FILE_COUNT - count; i < PREFS_FILE_COUNT; ++i) {
        if (!change_of_prefs_file(PREFS_FILES[i]).empty()) {
            ask_or_write(PREFS_FILE_COUNT - i);
            return;
        }
        write_prefs(PREFS_FILES[i], &failures);
    }
    finish_writing(failures);
}

// Checks that each of the last `count` files could be written, writing
// nothing; "" when all could, else the failures, printed.
std::string refused_files(int count) {
    std::string failures;
    for (int i = PREFS_FILE_COUNT - count; i < PREFS_FILE_COUNT; ++i) {
        if (dos::check_new_file(PREFS_FILES[i]) != 0) {
            failures += write_failure(PREFS_FILES[i], dos::error_text(dos::IoErr()));
        }
    }
    return failures;
}

// Writes the last `count` of the files; when others changed one of them
// since the editor read it, or it was not read whole, asks first, and
// writes nothing until the answer comes.
void ask_or_write(int count) {
    std::string changes;
    int changed = 0;
    for (int i = PREFS_FILE_COUNT - count; i < PREFS_FILE_COUNT; ++i) {
        std::string change = change_of_prefs_file(PREFS_FILES[i]);
        changed += change.empty() ? 0 : 1;
        changes += change;
    }
    if (changed == 0) {
        write_files(count);
        return;
    }
    loop_state().files_asked_about = count;
    std::string body = changes + (changed > 1 ? "Write over them" : "Write over it") +
                       ", or go back to editing with every edit kept?";
    EasyRequest(slots().main.object, "Changed - QuillMarsh Preferences", body.c_str(),
                "_Write Over|_Go Back", ANSWER_WRITE_OVER);
}

// Save and Use: when one of the files may not be written (a link, a
// folder, what is there), nothing is; else as ask_or_write.
void write_or_ask(int count) {
    std::string refused = refused_files(count);
    if (!refused.empty()) {
        finish_writing(refused);
        return;
    }
    ask_or_write(count);
}

// The answer to the question of ask_or_write: writing over what it found.
void answer_changed(int id) {
    int count = loop_state().files_asked_about;
    loop_state().files_asked_about = 0;
    if (id != ANSWER_WRITE_OVER || count == 0) {
        return;
    }
    for (int i = PREFS_FILE_COUNT - count; i < PREFS_FILE_COUNT; ++i) {
        accept_change_of_prefs_file(PREFS_FILES[i]);
    }
    write_files(count);
}

}  // namespace

void main_command(int id) {
    switch (id) {
        case GID_INDEX_LIST: index_selection_update(); break;
        case GID_INDEX_NEW: index_new(); break;
        case GID_INDEX_DELETE: index_delete(); break;
        case GID_INDEX_NAME: index_name_edit(); break;
        case GID_SERVER_LIST: server_selection_update(); break;
        case GID_SERVER_NEW: server_new_command(); break;
        case GID_SERVER_PROPS: server_properties(); break;
        case GID_SERVER_DELETE: release_server(); break;
        case GID_USER_LIST: user_selection_update(); break;
        // Without a server the new user is a global one; server_command passes its server here.
        case GID_USER_NEW: user_new(nullptr, nullptr, "New User", NEW_USER_PASSWORD, 1); break;
        case GID_USER_PROPS: user_properties(); break;
        case GID_USER_DELETE: user_delete(); break;
        case GID_MIME_LIST: mime_selection_update(); break;
        case GID_MIME_NEW: mime_new(); break;
        case GID_MIME_DELETE: mime_delete(); break;
        case GID_MIME_EXT: mime_field_edit(GID_MIME_EXT); break;
        case GID_MIME_TYPE: mime_field_edit(GID_MIME_TYPE); break;
        case GID_DYN_ACTIVE: dyndns_switch(); break;
        case GID_SAVE: write_or_ask(PREFS_FILE_COUNT); break;
        case GID_USE: write_or_ask(1); break;
        // The requester's answers come in through the main window; 1000 and 1001 lie clear of its
        // own IDs, 5 to 33.
        case ANSWER_WRITE_OVER:
        case ANSWER_GO_BACK: answer_changed(id); break;
        // Ends the loop without writing, so edits made since the last write are dropped.
        case GID_CANCEL: loop_state().quit = true; break;
        default: break;
    }
}
