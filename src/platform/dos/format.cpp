/*
 * Expands a small printf-like format into a stream, gathering the literal runs and converted
 * arguments in a 4096-byte buffer on the stack. The buffer is emptied when the collector goes out
 * of scope, so the text has reached the stream before a following raw write.
 */
#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/dos/dos.h"
#include "platform/dos/file.h"

namespace dos {

namespace {

// Collects the pieces of one formatted write, so that the stream takes them
// in one call (or in a few, for a very long line).
class Pieces {
public:
    explicit Pieces(WrittenFile* file) : stream_(file->stream) {}
    ~Pieces() { flush(); }

    void add(const char* data, std::size_t size) {
        // With 4000 bytes held, a piece of 200 does not fit in the 96 left: the 4000 go out first,
        // which keeps the order, and the 200 start the buffer again.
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
            // A 64-bit long takes at most 20 characters, sign included; to_chars adds no NUL, so
            // the length comes from its end pointer.
            char digits[24];
            char* end = std::to_chars(digits, digits + sizeof digits, args[next++].number).ptr;
            pieces.add(digits, static_cast<std::size_t>(end - digits));
            format = c + 3;
        } else {
            // "%%" gives one percent sign; an unknown conversion, or one with no argument left, is
            // printed as it stands.
            pieces.add("%", 1);
            format = c + (c[1] == '%' ? 2 : 1);
        }
    }
    pieces.add(format, std::strlen(format));
}

void Write(File* file, const char* data, std::size_t size) {
    fwrite_unlocked(data, 1, size, static_cast<WrittenFile*>(file)->stream);
}

}  // namespace dos
