// Field setters that keep the column texts in step with the values.
#include <charconv>
#include <type_traits>

#include "model/model.h"

namespace {

// The column texts of numbers are short fields, kept in place: setting
// them takes no memory and never moves them.
template <std::size_t N>
void write_decimal(Text<N>* text, long value) {
    static_assert(std::is_same_v<TextStorage<N>, TextInPlace<N>>);
    char digits[N];
    text->set({digits, static_cast<std::size_t>(std::to_chars(digits, digits + N - 1, value).ptr -
                                                digits)});
}

// Sets `text` and points column `column` of `row` at it, where it may have
// moved. Returns 1, or 0 when memory runs out (the text as it was).
template <std::size_t N>
int set_column(intuition::ListBrowserNode* row, int column, Text<N>* text, std::string_view value) {
    if (!text->set(value)) {
        return 0;
    }
    intuition::SetListBrowserNodeText(row, column, text->c_str());
    return 1;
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
int user_set_password(UserNode* user, std::string_view password) {
    static constexpr char stars[] =
        "***************************************************************";
    static_assert(sizeof stars == decltype(user->password)::capacity);
    if (!user->password.set(password)) {
        return 0;
    }
    intuition::SetListBrowserNodeText(user, 1,
                                      stars + (sizeof stars - 1 - user->password.length()));
    return 1;
}

void user_set_level(UserNode* user, std::uint16_t level) {
    user->level = level;
    write_decimal(&user->level_text, level);
}

int server_set_name(ServerNode* server, std::string_view name) {
    return set_column(server, 0, &server->name, name);
}

int vhost_set_pattern(VHostNode* host, std::string_view pattern) {
    return set_column(host, 0, &host->pattern, pattern);
}

int path_set_virtual_path(PathNode* path, std::string_view virtual_path) {
    return set_column(path, 0, &path->virtual_path, virtual_path);
}

int path_set_actual_path(PathNode* path, std::string_view actual_path) {
    return set_column(path, 1, &path->actual_path, actual_path);
}

int user_set_name(UserNode* user, std::string_view name) {
    return set_column(user, 0, &user->name, name);
}

int mime_set_extension(MimeNode* mime, std::string_view extension) {
    return set_column(mime, 0, &mime->extension, extension);
}

int mime_set_type(MimeNode* mime, std::string_view type) {
    return set_column(mime, 1, &mime->type, type);
}

int index_set_name(IndexNode* index, std::string_view name) {
    return set_column(index, 0, &index->name, name);
}
