// The six kinds of entries of the preferences model.
//
// Every entry is one block that is at the same time a row of a list view: it
// starts with the row header and keeps, behind it, the texts that the row's
// columns show; its `column_text` gives the text of each column. The fields
// smaller than a pointer come first, where they fill the row header's last
// bytes; a number column shows a text of the program's, made once, so that
// an entry keeps no text of its numbers. A list owns its entries; a server
// owns its virtual host list and its user list, a virtual host its path
// list. An entry keeps no reference to its owner: it finds it from the
// list it is in (`server()`, `vhost()`), whose head lies at a place known
// from the owner, in steps as many as the entries between it and the
// nearer end of the list. The windows and the command line ask once for a
// command; the reader and the writer know the owner as they go.
#pragma once

#include <cstdint>
#include <new>

#include "model/text.h"
#include "platform/exec/list.h"
#include "platform/intuition/listbrowser_node.h"

struct ServerNode;
struct VHostNode;

// Columns "Name" and "Port"; the port's column shows its `decimal_text`.
// A server is one block: its virtual host list and its user list lie in it,
// last, so that the server is found from either list.
struct ServerNode : intuition::ListBrowserNode {
    std::uint16_t port = 0;
    Text<128> name;
    exec::List vhost_list;
    exec::List user_list;

    // The server whose virtual host list, or user list, is `list`.
    static ServerNode* of_vhost_list(const exec::List* list) { return ending_at(list + 2); }
    static ServerNode* of_user_list(const exec::List* list) { return ending_at(list + 1); }

    exec::List* vhosts() { return &vhost_list; }
    const exec::List* vhosts() const { return &vhost_list; }
    exec::List* users() { return &user_list; }
    const exec::List* users() const { return &user_list; }

    static const char* column_text(const ServerNode& server, int column);

private:
    // The server whose block ends at `end`.
    static ServerNode* ending_at(const exec::List* end) {
        return std::launder(reinterpret_cast<ServerNode*>(const_cast<exec::List*>(end)) - 1);
    }
};

static_assert(sizeof(ServerNode) == 88, "the port fills the row header's last bytes");
static_assert(sizeof(ServerNode) ==
                  sizeof(intuition::ListBrowserNode) + sizeof(Text<128>) + 2 * sizeof(exec::List),
              "the two lists end the server's block");

// Columns "Pattern" and "Pri". The priority is the node's list priority;
// its column shows its `priority_text`. A virtual host is one block: its
// path list and the pattern it is made with lie in the room behind it, the
// pattern behind its size, unless its field holds it.
struct VHostNode : intuition::ListBrowserNode {
    bool pattern_behind = false;  // the room behind the host holds its pattern too
    CompactText<128> pattern;

    std::int8_t priority() const { return pri; }
    // The path list, the first thing in the room behind the host.
    exec::List* paths() const {
        return std::launder(reinterpret_cast<exec::List*>(const_cast<VHostNode*>(this) + 1));
    }
    // The host whose path list is `list`.
    static VHostNode* of_path_list(const exec::List* list) {
        return std::launder(reinterpret_cast<VHostNode*>(const_cast<exec::List*>(list)) - 1);
    }
    // The server whose virtual host list the host is in; none in no list.
    ServerNode* server() const;

    static const char* column_text(const VHostNode& host, int column);
    // The bytes of the room behind the host.
    std::size_t room() const;
};

static_assert(sizeof(VHostNode) == 32, "the flag of the pattern fills the row header's last byte");

// The four access levels of a path, in file and column order.
enum PathLevel { LEVEL_READ, LEVEL_DIRLIST, LEVEL_SUBDIRS, LEVEL_LINKS, LEVEL_COUNT };

// Columns "Virtual", "Actual", "R", "D", "S", "F"; a level's column shows
// its `level_text`. A path is one block: the texts it is made with lie in
// the room behind it, each behind its size, unless their fields hold them.
struct PathNode : intuition::ListBrowserNode {
    std::uint8_t level[LEVEL_COUNT] = {};
    std::uint8_t texts_behind = 0;  // how many texts the room behind the path was made for
    CompactText<1024> virtual_path;
    CompactText<2048> actual_path;

    // The virtual host whose path list the path is in; none in no list.
    VHostNode* vhost() const;

    static const char* column_text(const PathNode& path, int column);
    // The bytes of the room behind the path; 0 when it has none.
    std::size_t room() const;
};

static_assert(sizeof(PathNode) == 40, "the texts' count fills the row header's last byte");

// Columns "Name", "Password" (one "*" per character) and "Access level";
// the level's column shows its `decimal_text`. A user is one block: a name
// and a password of up to fifteen characters each, as most are, lie in
// their fields. (The password is set after the user is made, as its own
// line of the file comes after the user's, so a room behind the user sized
// to it is not to be had.)
struct UserNode : intuition::ListBrowserNode {
    std::uint16_t flags = 0;
    std::uint16_t level = 0;
    Text<64> name;
    Text<64> password;

    // The server whose user list the user is in; none for a global user,
    // and in no list.
    ServerNode* server() const;

    static const char* column_text(const UserNode& user, int column);
};

static_assert(sizeof(UserNode) == 56, "the flags and the level fill the row header's last bytes");

// Columns "Extention" and "Mime Type".
struct MimeNode : intuition::ListBrowserNode {
    Text<16> extension;
    Text<64> type;

    static const char* column_text(const MimeNode& mime, int column);
};

// One column without a title.
struct IndexNode : intuition::ListBrowserNode {
    Text<128> name;

    static const char* column_text(const IndexNode& index, int column);
};
