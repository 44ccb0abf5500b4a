/*
 * Makes a stream that drops its text, so that lines are measured by the same code that writes real
 * files.
 */
#include <sys/types.h>

#include <cstdio>
#include <memory>

#include "platform/dos/dos.h"
#include "platform/dos/file.h"

namespace dos {

namespace {

// Reports all bytes as taken, since stdio treats 0 as a write error.
ssize_t write_nowhere(void*, const char*, std::size_t size) { return static_cast<ssize_t>(size); }

}  // namespace

LineCounter::~LineCounter() {
    if (stream != nullptr) {
        std::fclose(stream);
    }
}

File* OpenLineCounter() {
    auto file = std::make_unique<LineCounter>();
    file->stream = fopencookie(nullptr, "w", {nullptr, write_nowhere, nullptr, nullptr});
    return file->stream == nullptr ? nullptr : file.release();
}

}  // namespace dos
