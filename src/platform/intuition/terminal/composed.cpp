#include "platform/intuition/terminal/composed.h"

#include <string_view>

namespace intuition {

namespace {

// For each combining mark, the letters it composes with and, in the same
// order, the bytes of what they make.
constexpr struct {
    char32_t mark;
    std::string_view bases;
    std::string_view composed;
} compositions[] = {
    {0x0300, "AEIOUaeiou", "\xc0\xc8\xcc\xd2\xd9\xe0\xe8\xec\xf2\xf9"},            // grave
    {0x0301, "AEIOUYaeiouy", "\xc1\xc9\xcd\xd3\xda\xdd\xe1\xe9\xed\xf3\xfa\xfd"},  // acute
    {0x0302, "AEIOUaeiou", "\xc2\xca\xce\xd4\xdb\xe2\xea\xee\xf4\xfb"},            // circumflex
    {0x0303, "ANOano", "\xc3\xd1\xd5\xe3\xf1\xf5"},                                // tilde
    {0x0308, "AEIOUaeiouy", "\xc4\xcb\xcf\xd6\xdc\xe4\xeb\xef\xf6\xfc\xff"},       // diaeresis
    {0x030a, "Aa", "\xc5\xe5"},                                                    // ring above
    {0x0327, "Cc", "\xc7\xe7"},                                                    // cedilla
};

}  // namespace

std::optional<unsigned char> composed_byte(unsigned char base, char32_t mark) {
    for (const auto& row : compositions) {
        std::size_t at = row.bases.find(static_cast<char>(base));
        if (row.mark == mark && at != std::string_view::npos) {
            return static_cast<unsigned char>(row.composed[at]);
        }
    }
    return std::nullopt;
}

}  // namespace intuition
