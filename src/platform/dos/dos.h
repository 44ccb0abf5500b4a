// Files on the host, opened by name. A name may start with one of the two
// volumes of the preferences (see volumes.h); "*" written to is standard output.
#pragma once

#include <cstddef>

namespace dos {

enum OpenMode {
    MODE_OLDFILE,  // an existing file, for reading
    MODE_NEWFILE,  // a file made anew, for writing
};

struct File;

// Opens `name`, or returns none when it cannot be opened (a directory
// cannot be opened for reading).
//
// A new file is written to a temporary file beside its target, which takes
// the target's place only when every write and the close succeeded; until
// then the target stays as it was. A target that is a symbolic link is
// written through the link. A replaced file keeps its mode; a file made for
// the first time gets mode 0600. A missing volume directory is made.
File* Open(const char* name, OpenMode mode);

// Reads one line, with its newline, or `size` - 1 characters of a longer
// line, into `buffer`. Returns `buffer`, or none at the end of the file.
char* FGets(File* file, char* buffer, int size);

// One value for FPrintf: a text for "%s" or a number for "%ld".
struct FormatArg {
    FormatArg(const char* text) : text(text) {}
    FormatArg(long number) : number(number) {}

    const char* text = nullptr;
    long number = 0;
};

// Writes `format` to `file`, with "%s" and "%ld" replaced by the values in
// order and "%%" by "%".
void write_formatted(File* file, const char* format, const FormatArg* args, std::size_t count);

// Writes formatted text to a file opened with MODE_NEWFILE.
template <class... Args>
void FPrintf(File* file, const char* format, Args... args) {
    const FormatArg values[sizeof...(args) + 1] = {FormatArg(args)..., FormatArg(0L)};
    write_formatted(file, format, values, sizeof...(args));
}

// Closes `file`. For a new file returns 1 when every write, the close and
// putting the file in place succeeded, else 0 (and the target is as it
// was, with no temporary file left). A file read returns 1.
int Close(File* file);

// Closes a new file without putting it in place: the target stays as it
// was and no temporary file is left.
void Discard(File* file);

// Test switch: after `bytes` more bytes, every write to a new file fails as
// on a full disk. A negative number turns the switch off.
void fail_writes_after(long bytes);

}  // namespace dos
