/*
 * Takes apart and puts together the marked texts of buttons and requesters; the functions keep no
 * state between calls.
 */
#include "platform/intuition/marked_text.h"

#include <algorithm>
#include <cctype>

namespace intuition {

std::vector<std::string> split_buttons(std::string_view buttons) {
    std::vector<std::string> split;
    for (std::size_t start = 0;;) {
        std::size_t bar = buttons.find('|', start);
        // After the last bar the length is npos less start, which substr cuts to the rest, so "a|"
        // gives "a" and "".
        split.emplace_back(buttons.substr(start, bar - start));
        if (bar == std::string_view::npos) {
            return split;
        }
        start = bar + 1;
    }
}

char shortcut_of(std::string_view marked) {
    std::size_t mark = marked.find('_');
    if (mark == std::string_view::npos || mark + 1 >= marked.size()) {
        return 0;
    }
    // The cast to unsigned char keeps tolower defined for bytes above 127.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(marked[mark + 1])));
}

std::string requester_text(const std::string& title, const std::string& body,
                           const std::vector<std::string>& buttons) {
    std::string text = title + "|" + body;
    for (const std::string& button : buttons) {
        text += "|" + button;
    }
    return text;
}

std::size_t button_named(const std::vector<std::string>& buttons, const char* name) {
    auto named = name != nullptr ? std::find(buttons.begin(), buttons.end(), name) : buttons.end();
    // The list must hold at least one button, as split_buttons' result does.
    return named != buttons.end() ? static_cast<std::size_t>(named - buttons.begin())
                                  : buttons.size() - 1;
}

}  // namespace intuition
