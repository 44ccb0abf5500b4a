// Bytes compared sixteen at a time against a few characters, for the
// searches of the file reader (a line's newline, a quoted value's end). The
// vector form where the processor has one, a plain loop elsewhere: that
// choice is made here alone.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dos {

constexpr int LANE_COUNT = 16;

// A mask of the LANE_COUNT bytes at `bytes` that equal one of `wanted`: bit
// i for the byte at `bytes + i`. All LANE_COUNT bytes are read.
template <typename... Chars>
inline unsigned lanes_equal(const char* bytes, Chars... wanted) {
#if defined(__SSE2__)
    __m128i lanes;
    std::memcpy(&lanes, bytes, sizeof lanes);
    __m128i hits = (_mm_cmpeq_epi8(lanes, _mm_set1_epi8(wanted)) | ...);
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
#else
    unsigned mask = 0;
    for (int i = 0; i < LANE_COUNT; ++i) {
        mask |= static_cast<unsigned>(((bytes[i] == wanted) || ...)) << i;
    }
    return mask;
#endif
}

// The same for the 2 * LANE_COUNT bytes at `bytes`.
template <typename... Chars>
inline std::uint32_t two_lanes_equal(const char* bytes, Chars... wanted) {
    return lanes_equal(bytes, wanted...) | lanes_equal(bytes + LANE_COUNT, wanted...) << LANE_COUNT;
}

// The bytes that window_equal compares at once.
constexpr int WINDOW_SIZE = 4 * LANE_COUNT;

// The same as lanes_equal for the WINDOW_SIZE bytes at `bytes`.
template <typename... Chars>
inline std::uint64_t window_equal(const char* bytes, Chars... wanted) {
    std::uint64_t mask = 0;
    for (int lane = 0; lane < WINDOW_SIZE; lane += LANE_COUNT) {
        mask |= std::uint64_t{lanes_equal(bytes + lane, wanted...)} << lane;
    }
    return mask;
}

// The offset of the first byte at or after `bytes` that equals one of
// `wanted`, which must come: the search reads up to LANE_COUNT - 1 bytes
// past it.
template <typename... Chars>
inline std::size_t first_of(const char* bytes, Chars... wanted) {
    for (std::size_t at = 0;; at += LANE_COUNT) {
        if (unsigned mask = lanes_equal(bytes + at, wanted...)) {
            return at + static_cast<std::size_t>(std::countr_zero(mask));
        }
    }
}

// The offset of the first of the `size` bytes at `bytes` that equals one
// of `wanted`; when none does, an offset of `size` or more. Reads at least
// the LANE_COUNT bytes at `bytes`, and up to LANE_COUNT - 1 bytes past the
// `size`.
template <typename... Chars>
inline std::size_t first_in(const char* bytes, std::size_t size, Chars... wanted) {
    for (std::size_t at = 0;; at += LANE_COUNT) {
        if (unsigned mask = lanes_equal(bytes + at, wanted...)) {
            return at + static_cast<std::size_t>(std::countr_zero(mask));
        }
        if (at + LANE_COUNT >= size) {
            return size;
        }
    }
}

}  // namespace dos
