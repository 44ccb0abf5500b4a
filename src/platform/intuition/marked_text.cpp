#include "platform/intuition/marked_text.h"

#include <cctype>

namespace intuition {

std::vector<std::string> split_buttons(std::string_view buttons) {
    std::vector<std::string> split;
    for (std::size_t start = 0;;) {
        std::size_t bar = buttons.find('|', start);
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
    return static_cast<char>(std::tolower(static_cast<unsigned char>(marked[mark + 1])));
}

}  // namespace intuition
