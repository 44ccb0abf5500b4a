// Field setters that keep the column texts in step with the values.
#include <charconv>

#include "model/model.h"

namespace {

template <std::size_t N>
void write_decimal(Text<N>* text, long value) {
    char* chars = text->data();
    *std::to_chars(chars, chars + N - 1, value).ptr = '\0';
}

}  // namespace

void level_text(Text<8>* text, std::uint16_t level) {
    if (level >= 255) {
        text->set("X");
    } else {
        write_decimal(text, level);
    }
}

char* sanitize_server_name(char* name) {
    char* kept = name;
    for (const char* c = name; *c != '\0'; ++c) {
        if (std::strchr("#()/:?~", *c) == nullptr) {
            *kept++ = *c;
        }
    }
    *kept = '\0';
    return name;
}

void server_set_port(ServerNode* server, std::uint16_t port) {
    server->port = port;
    write_decimal(&server->port_text, port);
}

void vhost_set_priority(VHostNode* host, std::int8_t priority) {
    host->pri = priority;
    write_decimal(&host->priority_text, priority);
}

void path_set_level(PathNode* path, PathLevel which, std::uint8_t level) {
    path->level[which] = level;
    level_text(&path->level_text[which], level);
}

// The "Password" column shows one "*" for each character: it points into
// this text of as many stars as a password can hold, that many from its end.
void user_set_password(UserNode* user, std::string_view password) {
    static constexpr char stars[] =
        "***************************************************************";
    static_assert(sizeof stars == decltype(user->password)::capacity);
    std::size_t length = user->password.set(password);
    intuition::SetListBrowserNodeText(user, 1, stars + (sizeof stars - 1 - length));
}

void user_set_level(UserNode* user, std::uint16_t level) {
    user->level = level;
    write_decimal(&user->level_text, level);
}
