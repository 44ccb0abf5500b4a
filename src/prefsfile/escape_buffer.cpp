/*
 * Puts a backslash before quotes and backslashes, copying into the reusable buffer when the text
 * holds one of them.
 */
#include "prefsfile/escape_buffer.h"

#include <cstring>

#include "platform/exec/alloc.h"

namespace {

bool needs_escape(char c) { return c == '\'' || c == '\\'; }

bool make_room(EscapeBuffer* buffer, std::size_t size) {
    if (buffer->capacity >= size) {
        return true;
    }
    // Allocated before the old block is freed, so a failure leaves the buffer intact. The old
    // characters are not copied, as the caller rewrites them.
    char* larger = static_cast<char*>(exec::AllocVec(size));
    if (larger == nullptr) {
        return false;
    }
    exec::FreeVec(buffer->chars);
    buffer->chars = larger;
    buffer->capacity = size;
    return true;
}

}  // namespace

const char* escape_into(EscapeBuffer* buffer, const char* text) {
    const char* first_escape = std::strpbrk(text, "'\\");
    if (first_escape == nullptr) {
        return text;
    }
    std::size_t length = std::strlen(text);
    std::size_t escapes = 0;
    for (const char* c = first_escape; *c != '\0'; ++c) {
        escapes += needs_escape(*c);
    }
    // The 1 is for the closing zero: "it's" needs 4 + 1 + 1 = 6 bytes.
    if (!make_room(buffer, length + escapes + 1)) {
        return nullptr;
    }
    char* out = buffer->chars;
    for (const char* c = text; *c != '\0'; ++c) {
        if (needs_escape(*c)) {
            *out++ = '\\';
        }
        *out++ = *c;
    }
    *out = '\0';
    return buffer->chars;
}

void escape_buffer_free(EscapeBuffer* buffer) {
    exec::FreeVec(buffer->chars);
    *buffer = EscapeBuffer{};
}
