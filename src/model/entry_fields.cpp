// Field setters that keep the column texts in step with the values.
#include <charconv>
#include <type_traits>

#include "model/model.h"

namespace {

// The column texts of numbers are short fields, kept in place: their digits
// are written there, and take no memory.
template <std::size_t N>
void write_decimal(Text<N>* text, long value) {
    static_assert(std::is_same_v<TextStorage<N>, TextInPlace<N>>);
    char* chars = text->data();
    *std::to_chars(chars, chars + N - 1, value).ptr = '\0';
}

}  // namespace

void level_text(Text<4>* text, std::uint16_t level) {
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

int user_set_password(UserNode* user, std::string_view password) {
    return user->password.set(password) ? 1 : 0;
}

void user_set_level(UserNode* user, std::uint16_t level) {
    user->level = level;
    write_decimal(&user->level_text, level);
}
