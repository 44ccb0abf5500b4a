// The owners of entries, found from the lists the entries are in.
#include "model/entries.h"
#include "model/model.h"

ServerNode* VHostNode::server() const {
    const exec::List* list = exec::list_of(this);
    // Holds only while every list a host is put in is a server's virtual host list, as the owner
    // is worked out from the list alone.
    return list != nullptr ? ServerNode::of_vhost_list(list) : nullptr;
}

VHostNode* PathNode::vhost() const {
    const exec::List* list = exec::list_of(this);
    return list != nullptr ? VHostNode::of_path_list(list) : nullptr;
}

ServerNode* UserNode::server() const {
    const exec::List* list = exec::list_of(this);
    // The global list belongs to no server, so it is ruled out before of_user_list.
    return list != nullptr && list != model().global_users ? ServerNode::of_user_list(list)
                                                           : nullptr;
}
