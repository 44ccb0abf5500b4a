#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/file.h"

namespace dos {

namespace {

// Keeps the length of the longest line written to `file`. Only a line
// longer than the longest so far changes it, so where a newline lies within
// that length of the line's start, every line up to the last such newline
// is passed over at once; only a longer line is measured to its end.
void measure_lines(WrittenFile* file, const char* data, std::size_t size) {
    const char* end = data + size;
    while (data != end) {
        std::size_t left = static_cast<std::size_t>(end - data);
        std::size_t within = file->longest_line > file->line_length
                                 ? std::min(left, file->longest_line - file->line_length)
                                 : 0;
        const char* last = static_cast<const char*>(memrchr(data, '\n', within));
        if (last != nullptr) {
            file->line_length = 0;
            data = last + 1;
            continue;
        }
        const char* newline =
            static_cast<const char*>(std::memchr(data + within, '\n', left - within));
        if (newline == nullptr) {
            file->line_length += left;
            return;
        }
        file->longest_line = file->line_length + static_cast<std::size_t>(newline + 1 - data);
        file->line_length = 0;
        data = newline + 1;
    }
}

// Collects the pieces of one formatted write, so that the stream takes them
// in one call (or in a few, for a very long line).
class Pieces {
public:
    explicit Pieces(WrittenFile* file) : file_(file), stream_(file->stream) {}
    ~Pieces() { flush(); }

    void add(const char* data, std::size_t size) {
        measure_lines(file_, data, size);
        if (size > sizeof buffer_ - used_) {
            flush();
            if (size > sizeof buffer_) {
                fwrite_unlocked(data, 1, size, stream_);
                return;
            }
        }
        std::memcpy(buffer_ + used_, data, size);
        used_ += size;
    }

private:
    void flush() {
        fwrite_unlocked(buffer_, 1, used_, stream_);
        used_ = 0;
    }

    WrittenFile* file_;
    std::FILE* stream_;
    char buffer_[4096];
    std::size_t used_ = 0;
};

}  // namespace

void write_formatted(File* file, const char* format, const FormatArg* args, std::size_t count) {
    Pieces pieces(static_cast<WrittenFile*>(file));
    std::size_t next = 0;
    for (const char* c; (c = std::strchr(format, '%')) != nullptr;) {
        pieces.add(format, static_cast<std::size_t>(c - format));
        if (c[1] == 's' && next < count) {
            pieces.add(args[next].text, std::strlen(args[next].text));
            ++next;
            format = c + 2;
        } else if (c[1] == 'l' && c[2] == 'd' && next < count) {
            char digits[24];
            char* end = std::to_chars(digits, digits + sizeof digits, args[next++].number).ptr;
            pieces.add(digits, static_cast<std::size_t>(end - digits));
            format = c + 3;
        } else {
            pieces.add("%", 1);
            format = c + (c[1] == '%' ? 2 : 1);
        }
    }
    pieces.add(format, std::strlen(format));
}

void Write(File* file, const char* data, std::size_t size) {
    WrittenFile* written = static_cast<WrittenFile*>(file);
    measure_lines(written, data, size);
    fwrite_unlocked(data, 1, size, written->stream);
}

std::size_t LongestLine(const File* file) {
    const WrittenFile* written = static_cast<const WrittenFile*>(file);
    return std::max(written->longest_line, written->line_length);
}

}  // namespace dos
