// Moving a text's characters: every length around the sizes of the pieces
// they move in, to a place apart, overlapping on either side and onto
// themselves, as memmove moves them, and no byte outside the target
// touched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/move_chars.h"

namespace {

constexpr std::size_t LENGTHS[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 100};
// Where the target starts from the source: apart, overlapping behind or
// ahead of it, and on it.
constexpr long SHIFTS[] = {-200, -9, -3, -1, 0, 1, 3, 9, 200};
constexpr long ORIGIN = 300;
constexpr std::size_t BUFFER = 700;

// What move_chars<MOST> leaves in a buffer of distinct bytes, and what
// memmove leaves there.
template <std::size_t MOST>
void expect_moved_as_memmove() {
    for (std::size_t length : LENGTHS) {
        if (length > MOST) {
            continue;
        }
        for (long shift : SHIFTS) {
            std::string moved(BUFFER, '\0');
            for (std::size_t i = 0; i < BUFFER; ++i) {
                moved[i] = static_cast<char>('!' + i % 90);
            }
            std::string expected = moved;
            std::memmove(expected.data() + ORIGIN + shift, expected.data() + ORIGIN, length);
            move_chars<MOST>(moved.data() + ORIGIN + shift, moved.data() + ORIGIN, length);
            EXPECT_EQ(moved, expected) << "length " << length << ", shift " << shift;
        }
    }
}

TEST(MoveChars, MovesAsMemmoveAtEveryLength) { expect_moved_as_memmove<SIZE_MAX>(); }

TEST(MoveChars, MovesAsMemmoveUpToAFieldsLongestTextInPlace) {
    expect_moved_as_memmove<7>();
    expect_moved_as_memmove<15>();
}

}  // namespace
