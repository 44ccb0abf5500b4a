// The reader's messages about the lines of a file, in one of two forms: the
// reader's own, as the editor prints them, or "FILE:LINE: TEXT", the form
// that editors' error lists and CI annotations read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

enum MessageForm {
    MESSAGES_OWN,  // "Syntax error in 'FILE', line 3"
    MESSAGES_GNU,  // "FILE:3: Syntax error"
};

// Where the reader's own form puts the file and the line around a text.
enum MessageLayout {
    IN_FILE_LINE,     // "TEXT in 'FILE', line LINE"
    AT_LINE_OF_FILE,  // "TEXT at line LINE of 'FILE'"
    FROM_READER,      // "load_prefs(): TEXT", naming neither
};

struct ReaderMessage {
    std::string_view text;
    MessageLayout layout;
};

inline constexpr ReaderMessage SYNTAX_ERROR = {"Syntax error", IN_FILE_LINE};
inline constexpr ReaderMessage MISSING_QUOTE = {"Missing quote", IN_FILE_LINE};
inline constexpr ReaderMessage NUMBER_EXPECTED = {"Number expected", AT_LINE_OF_FILE};
inline constexpr ReaderMessage VHOST_WITHOUT_SERVER = {"VHost definition without any server",
                                                       AT_LINE_OF_FILE};
inline constexpr ReaderMessage PATH_WITHOUT_VHOST = {"Path definition without any virtual host",
                                                     AT_LINE_OF_FILE};
inline constexpr ReaderMessage PASSWORD_WITHOUT_USER = {"userpassword without corresponding user",
                                                        FROM_READER};
inline constexpr ReaderMessage LEVEL_WITHOUT_USER = {"userlevel without corresponding user",
                                                     FROM_READER};
inline constexpr ReaderMessage OUT_OF_MEMORY = {"Out of memory", FROM_READER};

// What only a strict read reports (strict_lines.h).
inline constexpr ReaderMessage BYTE_ORDER_MARK = {"Byte order mark", IN_FILE_LINE};
inline constexpr ReaderMessage NUL_BYTE = {"NUL byte", IN_FILE_LINE};
inline constexpr ReaderMessage UNKNOWN_KEYWORD = {"Unknown keyword", IN_FILE_LINE};

// The messages of a read as the editor lists them over its window: the
// first `most` as "Line 24: Syntax error", each with its line also when
// its printed form names none, and how many came after them.
struct KeptMessages {
    std::size_t most = 8;
    std::vector<std::string> first;
    long more = 0;
};

// From now on, until given none, keeps each message printed in `kept` too.
void keep_messages(KeptMessages* kept);

// Sets the form of every reader message from now on; it is MESSAGES_OWN
// until set.
void set_message_form(MessageForm form);

// Prints `message` about line `line_number` of the file `file_name` on
// standard output (dos::Printf), in the form set, with a newline. The name
// is shown as dos::shown_name shows it.
void print_message(const ReaderMessage& message, const char* file_name, long line_number);
