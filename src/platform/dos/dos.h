// Files on the host, opened by name. A name may start with one of the two
// volumes of the preferences (see volumes.h); "*" written to is standard output,
// which takes the whole text when the file is closed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dos {

enum OpenMode {
    MODE_OLDFILE,  // an existing file, for reading
    MODE_NEWFILE,  // a file made anew, for writing
};

struct File;

// The errors of the file services besides the system's error numbers
// (errno values, all positive).
enum Error {
    ERROR_NOT_A_FILE = -1,  // the name is something else than a regular file
    ERROR_NO_HOME = -2,     // a volume's directory lies in a home that cannot be found
    // A new file that may not replace its target; the text of each names
    // the place:
    ERROR_FOLDER_DENIED = -3,       // the target's folder takes no new file
    ERROR_HARD_LINKED = -4,         // the target has other names
    ERROR_LINK_NOT_TRUSTED = -5,    // run as root, a link of the chain is someone else's
    ERROR_OWNER_NOT_KEPT = -6,      // the new file cannot have the target's owner or group
    ERROR_ATTRIBUTE_NOT_KEPT = -7,  // nor one of its extended attributes
    ERROR_MOUNTED = -8,             // the target is a file mounted over its name
    ERROR_NOT_AS_CHECKED = -9,      // the target is another file than the one checked
    ERROR_OPEN_FILE = -10,          // the target is a file open in a process (/dev/stdout)
};

// Opens `name`, or returns none when it cannot be opened; IoErr() then
// tells why.
//
// Every name on the way is looked up once, in the folder found before it,
// so that what was checked is what is read or replaced whatever others
// rename meanwhile. A symbolic link on the way is followed; run as root,
// only a link that belongs to root or to the owner of what it points to,
// for reading as for writing: any other is refused with the link named.
//
// Only a regular file is opened for reading, and nothing else is opened at
// all: a FIFO or a device is refused without being opened.
//
// A new file is written to a temporary file beside its target, which takes
// the target's place only when every write, the syncs and the close
// succeeded; until then the target stays as it was. The end of the link
// chain must be a regular file of one name, or nothing yet: a directory,
// device, FIFO or socket, a file with other names (hard links), a file
// mounted over its name, a folder that is append-only, and a chain that
// loops, are refused untouched. A replaced file keeps its owner, group,
// mode and extended attributes (ACLs and security labels among them, and no
// ACL when it had none), or is refused when the new file cannot have them;
// a file made for the first time gets mode 0600. A missing volume
// directory is made, mode 0700. What root makes in a folder of another user
// is given that user and the folder's group.
File* Open(const char* name, OpenMode mode);

// Whether the new file `file` replaces what was found when a file was
// checked: nothing (`exists` false), or the file of `device` and `inode`.
bool replaces(const File* file, bool exists, std::uint64_t device, std::uint64_t inode);

// Checks, writing nothing, that a new file for `name` could be opened as
// Open would: its links, folders and target. 0, or why not (as IoErr()).
int check_new_file(const char* name);

// Reads one line, with its newline, or `size` - 1 characters of a longer
// line, into `buffer`. Returns `buffer`, or none at the end of the file and
// on a read error; IoErr() is then 0 at the end and the error otherwise.
// Once a read failed, the file stays failed: the line it cut is not given,
// and every later call returns none with the same error.
char* FGets(File* file, char* buffer, int size);

// How many bytes behind the end of a line of ReadLine may be read: what
// they hold is no part of the line, but it is never unset memory, so that a
// search may read it. A buffer handed to ReadLine has this room behind its
// `size` bytes, all of them set.
constexpr std::size_t READ_SLACK = 64;

// ReadLine, which lends the lines of a file where they lie, is inline, in
// platform/dos/read_line.h.

// The size of `file`, opened for reading, when it was opened: what a reader
// may expect to read, not a promise, as another may change the file.
std::uint64_t SizeWhenOpened(File* file);

// Why the last Open, FGets, ReadLine or Close that failed did so: a system
// error number or one of Error; 0 after FGets or ReadLine met the end of a
// file.
int IoErr();

// The text of an error code of IoErr(), as "Permission denied" or "Not a
// regular file"; for an error that names a place, the text of the last
// such error.
const char* error_text(int code);

// `name` in quotes for a message, followed, for a name on a volume, by the
// host path it stands for: "'ENV:x' (/home/ann/.config/quillmarsh/env/x)".
// Control bytes of both are shown escaped (shown_name.h).
std::string quoted_name(const char* name);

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

// Writes the `size` bytes at `data`, as they are, to a file opened with
// MODE_NEWFILE.
void Write(File* file, const char* data, std::size_t size);

// Closes `file`. For a new file returns 1 when every write, the close and
// putting the file in place succeeded, else 0 (and the target is as it
// was, with no temporary file left; IoErr() tells why), or 0 as well when
// the file is in place but its folder could not be synced to the disk. A
// file read returns 1.
int Close(File* file);

// Closes `file` without finishing it: a new file is not put in place (its
// target stays as it was and no temporary file is left), and the text
// written to standard output is dropped.
void Discard(File* file);

// Removes the temporary file of a new file not yet put in place, so that
// a program ended by a signal leaves its target as it was and nothing
// beside it. Safe to call in a signal handler.
void remove_unfinished_file();

// Test switch: after `bytes` more bytes, every write to a new file fails as
// on a full disk. A negative number turns the switch off.
void fail_writes_after(long bytes);

// Test switch: the `count`th sync of a new file or its folder from now on
// fails with EIO: the first is the file's, the second its folder's before
// the rename, the third the folder's after it. 0 turns the switch off.
void fail_sync_at(int count);

// Test switch: the random part of a temporary file's name is `random` (six
// characters), so that a test can plant a file there; "" turns it off.
void fix_temporary_name(const char* random);

// Test switch: every read of a file takes at most `bytes` bytes, as a pipe
// or a network file system may give them; 0 turns the switch off.
void limit_reads(std::size_t bytes);

// Test switch: the read of a file that starts at byte `offset` fails once
// with EIO (the reads before stop there); the next file read from that
// offset on reads normally. A negative number turns the switch off.
void fail_read_at(long offset);

}  // namespace dos
