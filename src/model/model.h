// The preferences model: its lists and every operation that makes, places,
// changes or releases an entry.
//
// Creation operations return the new entry, or none when memory runs out;
// then every list is as it was and nothing is reported.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/entries.h"
#include "platform/exec/list.h"

// The four top-level lists. Each is none until it is made.
struct ModelLists {
    exec::List* servers = nullptr;
    exec::List* index_files = nullptr;
    exec::List* global_users = nullptr;
    exec::List* mime_types = nullptr;
};

ModelLists& model();

// Makes the empty server, index file and global user lists, in this order.
// Returns 1, or 0 when one cannot be made (those made stay for release).
int model_lists_new();

// Makes the empty MIME type list. Returns 1, or 0 after printing
// "mime_init(): Out of memory\n".
int mime_init();

// Appends the seven default MIME types and the four default index file
// names, with which a start without a preferences file begins.
void add_defaults();

// Releases the MIME type list with its entries; detaches GID_MIME_LIST first.
void mime_free();

// Releases every server with its virtual hosts, their paths and its users,
// then the server list itself.
void servers_free();

// Release the index file list and the global user list with their entries.
void index_files_free();
void global_users_free();

// A server with two empty lists, in no list yet. Port 0 asks for the
// automatic port: one above the highest port in the server list, at least
// 80, and 1 after 65535.
ServerNode* server_new(std::string_view name, std::uint16_t port);

// A virtual host with an empty path list, no owner, in no list yet.
VHostNode* vhost_new(std::string_view pattern, std::int8_t priority);

// A path with no owner, in no list yet.
PathNode* path_new(std::string_view virtual_path, std::string_view actual_path, std::uint8_t read,
                   std::uint8_t dirlist, std::uint8_t subdirs, std::uint8_t links);

// A user, already appended to the owner's user list, or to the global user
// list without an owner. The list view that shows that list is refreshed:
// GID_USER_LIST for a global user, GID_SRV_USER_LIST when the owner is
// `shown_server`, the server the Server Properties window lists.
UserNode* user_new(ServerNode* shown_server, ServerNode* owner, std::string_view name,
                   std::string_view password, std::uint16_t level);

// A MIME type appended to the MIME type list (GID_MIME_LIST refreshed). The
// extension is cut to 15 characters, the type to 63.
MimeNode* mime_add(std::string_view extension, std::string_view type);

// An index file name appended to the index file list (GID_INDEX_LIST refreshed).
IndexNode* index_add(std::string_view name);

// Puts `host` into the server's virtual host list by priority and makes the
// server its owner. No list view changes.
void server_add_vhost(ServerNode* server, VHostNode* host);

// Puts `path` into the host's path list in front of the first path with a
// shorter virtual path, and makes the host its owner. No list view changes.
void path_insert_sorted(VHostNode* host, PathNode* path);

// A reader's placing of a host or a path, which leaves the order of the list
// for later: puts `host` at the tail of the server's virtual host list, or
// `path` at the tail of the host's path list, and makes the list's owner its
// owner. Returns false when the entry goes behind one that it goes in front
// of in the list's order (a host of lower priority, a shorter path). No list
// view changes. `length` is the length of the path's virtual path, which
// the reader knows.
bool server_append_vhost(ServerNode* server, VHostNode* host);
bool vhost_append_path(VHostNode* host, PathNode* path, std::size_t length);

// Put the server's virtual host list, or the host's path list, in the order
// that `server_add_vhost` or `path_insert_sorted` gives when each entry is
// put in, in the list's present order: higher priorities first, longer
// virtual paths first, and the present order among equals. Linear in the
// entries, whatever their order. No list view changes.
void server_sort_vhosts(ServerNode* server);
void vhost_sort_paths(VHostNode* host);

// Field setters; the columns show the new values at once. No list view
// changes.
void server_set_port(ServerNode* server, std::uint16_t port);
void vhost_set_priority(VHostNode* host, std::int8_t priority);
void path_set_level(PathNode* path, PathLevel which, std::uint8_t level);
void user_set_level(UserNode* user, std::uint16_t level);

// Sets the password, cut to its capacity - 1 characters. Returns 1, or 0
// when memory runs out; the password is then as it was.
int user_set_password(UserNode* user, std::string_view password);

// Releases of single entries that are in no list any more (or whose whole
// list goes too), each with the memory of its texts. A host goes with its
// paths, a server with everything it owns.
void path_free(PathNode* path);
void vhost_free(VHostNode* host);
void user_free(UserNode* user);
void server_free(ServerNode* server);
void mime_entry_free(MimeNode* mime);
void index_entry_free(IndexNode* index);

// The column text of a path's access level: decimal for 0 to 254, "X" above.
// The texts are the program's, made once, so a path keeps none of its own.
const char* level_text(std::uint16_t level);

// The column text of a host's priority, in decimal; the program's, made
// once, so a host keeps none of its own.
const char* priority_text(std::int8_t priority);

// The text of `value` in decimal, for the column of a server's port or a
// user's level; the program's, each made the first time it is asked for,
// so that an entry keeps none of its own.
const char* decimal_text(std::uint16_t value);

// Removes every "#", "(", ")", "/", ":", "?" and "~" in place; returns `name`.
char* sanitize_server_name(char* name);
