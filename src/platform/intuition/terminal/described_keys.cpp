/*
 * Asks the terminal's description for each key capability and pairs the control sequences it finds
 * with the editor's keys; a key listed under two capabilities, such as Home under khome and ka1,
 * can give two entries.
 */
#include "platform/intuition/terminal/described_keys.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <string_view>

namespace intuition {

namespace {

// The description's names of the keys, by their capability.
constexpr struct {
    const char* capability;
    Key key;
} key_capabilities[] = {
    {"kcuu1", Key::UP},          {"kcud1", Key::DOWN},        {"kcuf1", Key::RIGHT},
    {"kcub1", Key::LEFT},        {"khome", Key::HOME},        {"kend", Key::END},
    {"ka1", Key::HOME},          {"kc1", Key::END},           {"kpp", Key::PAGE_UP},
    {"knp", Key::PAGE_DOWN},     {"ka3", Key::PAGE_UP},       {"kc3", Key::PAGE_DOWN},
    {"kdch1", Key::DELETE},      {"kcbt", Key::BACK_TAB},     {"kent", Key::RETURN},
    {"kf6", Key::NEXT_WINDOW},   {"kf7", Key::PREVIOUS_PAGE}, {"kf8", Key::NEXT_PAGE},
    {"kf10", Key::CLOSE_WINDOW},
};

// Whether `text` is a control sequence: Escape, "[" or "O", and more.
bool is_control_sequence(std::string_view text) {
    return text.size() >= 3 && text[0] == '\x1b' && (text[1] == '[' || text[1] == 'O');
}

}  // namespace

std::vector<DescribedKey> described_keys() {
    std::vector<DescribedKey> keys;
    for (const auto& entry : key_capabilities) {
        char* text = tigetstr(entry.capability);
        // tigetstr gives null for a capability that the description lacks and -1 for a name that
        // is no string capability, so both are ruled out before the text is read. A key sent as a
        // single byte, such as "\r" for kent, is left out.
        if (text != nullptr && text != reinterpret_cast<char*>(-1) && is_control_sequence(text)) {
            keys.push_back({text, entry.key});
        }
    }
    return keys;
}

}  // namespace intuition
