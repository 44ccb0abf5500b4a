#include "platform/dos/output.h"

#include <cstdio>
#include <cstdlib>

#include "platform/dos/file.h"

namespace dos {

namespace {

char* held_text = nullptr;
std::size_t held_size = 0;
WrittenFile channel;

std::FILE* stream() { return channel.stream != nullptr ? channel.stream : stdout; }

}  // namespace

void print_formatted(const char* format, const FormatArg* args, std::size_t count) {
    channel.stream = stream();
    write_formatted(&channel, format, args, count);
    if (channel.stream == stdout) {
        std::fflush(stdout);
    }
}

void hold_output() {
    if (channel.stream == nullptr || channel.stream == stdout) {
        std::FILE* memory = open_memstream(&held_text, &held_size);
        channel.stream = memory != nullptr ? memory : stdout;
    }
}

void release_output() {
    if (channel.stream == nullptr || channel.stream == stdout) {
        return;
    }
    std::fclose(channel.stream);
    channel.stream = stdout;
    std::fwrite(held_text, 1, held_size, stdout);
    std::fflush(stdout);
    std::free(held_text);
    held_text = nullptr;
    held_size = 0;
}

}  // namespace dos
