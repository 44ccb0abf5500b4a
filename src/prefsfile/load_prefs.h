// The reader of the preferences file.
#pragma once

// A line is read up to and including its newline, or up to 3111 characters;
// the rest of a longer line comes as the next line.
constexpr int LINE_BUFFER_SIZE = 3112;

// What a read found, for callers that want to know more than the result.
struct LoadReport {
    long lines = 0;     // lines read, each piece of an overlong line counted
    long rejected = 0;  // lines whose handling printed a message
    int error = 0;      // why the file could not be opened or read to its end (dos::IoErr), or 0
};

// How a file is read: as the editor reads it, or strictly, when also what
// the editor drops without a word is reported and counts as rejected (a
// byte order mark, a NUL byte, a line longer than the line buffer, a line
// that is neither a setting, a comment nor blank, a value cut at its
// capacity; strict_lines.h), and so is a value that the reader takes other
// than it is written (value_rules.h). Both make the same model.
enum ReadMode { READ_AS_EDITOR, READ_STRICT };

// Reads the preferences file `file_name` into the model and the setting
// controls. Every line that cannot be used is reported on standard output
// with the file's name as given (reader_messages.h), and reading goes on
// with the next line.
// Returns 1 when the file was opened and read, also when lines were
// rejected, and 0 when it cannot be opened; then nothing has changed. A
// read error ends the reading as the end of the file would, with 1, and
// with the error in the report: the model then holds what was read. So
// does a read during which an allocation failed, with ENOMEM: what could
// not be kept is missing.
int load_prefs(const char* file_name, LoadReport* report = nullptr, ReadMode mode = READ_AS_EDITOR);
