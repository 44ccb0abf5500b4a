// Field setters that keep the column texts in step with the values.
#include <algorithm>
#include <charconv>

#include "model/model.h"

namespace {

// The texts of the levels 0 to 254 in decimal, and "X".
struct LevelTexts {
    static constexpr int DECIMAL = 255;
    char texts[DECIMAL + 1][4] = {};

    LevelTexts() {
        for (int level = 0; level < DECIMAL; ++level) {
            *std::to_chars(texts[level], texts[level] + 3, level).ptr = '\0';
        }
        texts[DECIMAL][0] = 'X';
    }
};

const LevelTexts level_texts;

// The texts of the priorities -128 to 127 in decimal, from the lowest.
struct PriorityTexts {
    static constexpr int LOWEST = -128;
    static constexpr int COUNT = 256;
    char texts[COUNT][5] = {};

    PriorityTexts() {
        for (int at = 0; at < COUNT; ++at) {
            *std::to_chars(texts[at], texts[at] + 4, LOWEST + at).ptr = '\0';
        }
    }
};

const PriorityTexts priority_texts;

// The texts of the numbers 0 to 65535 in decimal, each written when first
// asked for; an empty one is not written yet. The pages of numbers never
// asked for are never touched.
constexpr std::size_t DECIMAL_COUNT = std::size_t{1} << 16;
char decimal_texts[DECIMAL_COUNT][6];

}  // namespace

const char* level_text(std::uint16_t level) {
    return level_texts.texts[std::min<int>(level, LevelTexts::DECIMAL)];
}

const char* priority_text(std::int8_t priority) {
    return priority_texts.texts[priority - PriorityTexts::LOWEST];
}

const char* decimal_text(std::uint16_t value) {
    char* text = decimal_texts[value];
    if (text[0] == '\0') {
        *std::to_chars(text, text + 5, value).ptr = '\0';
    }
    return text;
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

void server_set_port(ServerNode* server, std::uint16_t port) { server->port = port; }

void vhost_set_priority(VHostNode* host, std::int8_t priority) { host->pri = priority; }

void path_set_level(PathNode* path, PathLevel which, std::uint8_t level) {
    path->level[which] = level;
}

int user_set_password(UserNode* user, std::string_view password) {
    return user->password.set(password) ? 1 : 0;
}

void user_set_level(UserNode* user, std::uint16_t level) { user->level = level; }
