// The characters of ISO-8859-1 that a letter and a combining mark after it
// make (the composed form that a decomposed character has).
#pragma once

#include <optional>

namespace intuition {

// The byte of the character that `base` followed by the combining `mark`
// composes to, when ISO-8859-1 has one.
std::optional<unsigned char> composed_byte(unsigned char base, char32_t mark);

}  // namespace intuition
