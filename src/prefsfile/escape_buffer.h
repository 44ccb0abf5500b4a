// A buffer for the escaped form of a quoted value. It is made on first
// need, kept from call to call, and replaced by a larger one when a value
// needs more room.
#pragma once

#include <cstddef>

struct EscapeBuffer {
    char* chars = nullptr;
    std::size_t capacity = 0;
};

// `text` itself when it holds no "'" and no "\"; else its escaped form in
// `buffer`, or none when a buffer large enough cannot be allocated.
const char* escape_into(EscapeBuffer* buffer, const char* text);

void escape_buffer_free(EscapeBuffer* buffer);
