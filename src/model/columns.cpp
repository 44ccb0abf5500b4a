// The texts that the entries' rows show, column by column.
#include <cstring>

#include "model/entries.h"
#include "model/model.h"

const char* ServerNode::column_text(const ServerNode& server, int column) {
    return column == 0 ? server.name.c_str() : decimal_text(server.port);
}

const char* VHostNode::column_text(const VHostNode& host, int column) {
    return column == 0 ? host.pattern.c_str() : priority_text(host.priority());
}

std::size_t VHostNode::room() const {
    std::size_t bytes = sizeof(exec::List);
    if (pattern_behind) {
        TextBlockBase::Size size;
        std::memcpy(&size, reinterpret_cast<const char*>(this + 1) + bytes, sizeof size);
        bytes += size;
    }
    return bytes;
}

std::size_t PathNode::room() const {
    const char* room = reinterpret_cast<const char*>(this + 1);
    std::size_t bytes = 0;
    for (int text = 0; text < texts_behind; ++text) {
        TextBlockBase::Size size;
        std::memcpy(&size, room + bytes, sizeof size);
        bytes += size;
    }
    return bytes;
}

const char* PathNode::column_text(const PathNode& path, int column) {
    switch (column) {
        case 0: return path.virtual_path.c_str();
        case 1: return path.actual_path.c_str();
        default: return level_text(path.level[column - 2]);
    }
}

// The "Password" column shows one "*" for each character: it points into
// this text of as many stars as a password can hold, that many from its end.
const char* UserNode::column_text(const UserNode& user, int column) {
    static constexpr char stars[] =
        "***************************************************************";
    static_assert(sizeof stars == decltype(user.password)::capacity);
    switch (column) {
        case 0: return user.name.c_str();
        case 1: return stars + (sizeof stars - 1 - user.password.length());
        default: return decimal_text(user.level);
    }
}

const char* MimeNode::column_text(const MimeNode& mime, int column) {
    return column == 0 ? mime.extension.c_str() : mime.type.c_str();
}

const char* IndexNode::column_text(const IndexNode& index, int) { return index.name.c_str(); }
