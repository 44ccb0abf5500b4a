// The model's top-level lists, and the release of entries with what they own.
#include "platform/dos/output.h"

#include "model/list_views.h"
#include "model/model.h"
#include "platform/exec/alloc.h"

using intuition::FreeListBrowserNode;

namespace {

// Each pointer is null until its list is made and null again after its release, so the release
// functions may run after a failed start or a second time.
ModelLists lists;

// Frees every entry of `list`. The entries are not taken out one by one,
// since the list goes too.
template <class T, class FreeEntry>
void free_entries_with(exec::List* list, FreeEntry free_entry) {
    // The body frees the entry the loop stands on, so the iteration must have fetched the next one
    // beforehand.
    for (T* entry : exec::entries<T>(list)) {
        free_entry(entry);
    }
}

// Frees every entry of `list`, then the list.
template <class T, class FreeEntry>
void free_list_with(exec::List* list, FreeEntry free_entry) {
    if (list == nullptr) {
        return;
    }
    free_entries_with<T>(list, free_entry);
    // The list's links now lead to freed entries; nothing may walk it before it goes.
    exec::FreeList(list);
}

}  // namespace

ModelLists& model() { return lists; }

int model_lists_new() {
    lists.servers = exec::AllocList();
    if (lists.servers == nullptr) {
        return 0;
    }
    lists.index_files = exec::AllocList();
    // On failure here the server list stays set and the global user list null, a state that
    // servers_free and global_users_free both accept.
    if (lists.index_files == nullptr) {
        return 0;
    }
    lists.global_users = exec::AllocList();
    return lists.global_users != nullptr;
}

int mime_init() {
    lists.mime_types = exec::AllocList();
    if (lists.mime_types == nullptr) {
        dos::Printf("mime_init(): Out of memory\n");
        return 0;
    }
    return 1;
}

void mime_free() {
    // The view lets go while the entries still exist, and does so even when there is no list.
    list_views().detach(GID_MIME_LIST);
    if (lists.mime_types == nullptr) {
        return;
    }
    for (MimeNode* mime : exec::entries<MimeNode>(lists.mime_types)) {
        exec::Remove(mime);
        mime_entry_free(mime);
    }
    exec::FreeList(lists.mime_types);
    lists.mime_types = nullptr;
}

void servers_free() {
    free_list_with<ServerNode>(lists.servers, server_free);
    lists.servers = nullptr;
}

void index_files_free() {
    free_list_with<IndexNode>(lists.index_files, index_entry_free);
    lists.index_files = nullptr;
}

void global_users_free() {
    free_list_with<UserNode>(lists.global_users, user_free);
    lists.global_users = nullptr;
}

void path_free(PathNode* path) {
    // Read while both texts are still held. Releasing a text gives back only a block of its own; a
    // room behind the entry goes with the node, which needs this size.
    std::size_t room = path->room();
    path->virtual_path.release();
    path->actual_path.release();
    FreeListBrowserNode(path, room);
}

void vhost_free(VHostNode* host) {
    // The paths go first, since their list is reached through the host.
    for (PathNode* path : exec::entries<PathNode>(host->paths())) {
        path_free(path);
    }
    std::size_t room = host->room();
    host->pattern.release();
    FreeListBrowserNode(host, room);
}

void user_free(UserNode* user) {
    user->name.release();
    user->password.release();
    FreeListBrowserNode(user);
}

void server_free(ServerNode* server) {
    // Both lists are reached through the server, so they are emptied before it goes; vhost_free
    // takes each host's paths along.
    free_entries_with<UserNode>(server->users(), user_free);
    free_entries_with<VHostNode>(server->vhosts(), vhost_free);
    server->name.release();
    FreeListBrowserNode(server);
}

void mime_entry_free(MimeNode* mime) {
    mime->extension.release();
    mime->type.release();
    FreeListBrowserNode(mime);
}

void index_entry_free(IndexNode* index) {
    index->name.release();
    FreeListBrowserNode(index);
}
