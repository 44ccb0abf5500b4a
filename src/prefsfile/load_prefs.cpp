#include "prefsfile/load_prefs.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "model/basic_settings.h"
#include "model/list_views.h"
#include "model/model.h"
#include "platform/dos/dos.h"
#include "platform/dos/read_line.h"
#include "platform/exec/alloc.h"
#include "prefsfile/parse.h"
#include "prefsfile/reader_messages.h"
#include "prefsfile/strict_lines.h"
#include "prefsfile/value_rules.h"

namespace {

struct Reader {
    LinePlace line;                 // the line being read
    StrictLines* strict = nullptr;  // none unless the read is strict
    ServerNode* server = nullptr;
    VHostNode* vhost = nullptr;
    UserNode* user = nullptr;
    // Whether the hosts of `server` and the paths of `vhost` came in their
    // lists' order; a list that did not is sorted once it is left.
    bool hosts_in_order = true;
    bool paths_in_order = true;
    // On a strict read, the changes of the values of the line being read;
    // left empty once its line is done.
    LineChanges changes = {};

    void print(const ReaderMessage& message) const {
        print_message(message, line.file_name, line.number);
    }
};

struct Keyword;

// Handles the values of a line, which start at `position`. Returns the
// position right after the last value it read, VALUES_UNREAD when it took
// the line without reading them, or REJECTED when it rejected the line
// with a message.
using Handler = int (*)(Reader& reader, const Keyword& keyword, char* line, int position);

// Positions that lie within a line's keyword, or in the blanks before it,
// as every keyword has SHORTEST_KEYWORD characters or more: neither is the
// end of a value nor where a line ends, so that the strict read tells a
// line whose values end it with one look.
constexpr int REJECTED = 0;
constexpr int VALUES_UNREAD = 1;
constexpr std::size_t SHORTEST_KEYWORD = 2;
static_assert(REJECTED < SHORTEST_KEYWORD && VALUES_UNREAD < SHORTEST_KEYWORD);

struct Keyword {
    std::string_view word;
    Handler handle;
    LineShape shape;                       // its values, for a strict read
    const SettingInfo* setting = nullptr;  // the setting that a setting line sets
};

// The low bits of a number, as the narrower fields take them.
std::uint16_t low16(std::int32_t n) { return static_cast<std::uint16_t>(n); }
std::uint8_t low8(std::int32_t n) { return static_cast<std::uint8_t>(n); }

// Reports, on a strict read, that a value of `capacity` was cut, and adds
// the cut to the changes of the line's values. Out of line, so that the
// value readers stay small enough to be inline.
[[gnu::cold]] [[gnu::noinline]] void report_cut(Reader& reader, std::size_t capacity) {
    if (reader.strict != nullptr) {
        print_value_cut(capacity, reader.line.file_name, reader.line.number);
        reader.changes.add(VALUE_CUT, QUOTED_FIELD);
    }
}

// The largest count of characters, blanks and sign included, of a number
// that parse_number reads without wrapping.
constexpr int LONGEST_UNWRAPPED = 9;

// Whether `after`, the character right after a number's digits, is a blank
// or a newline: what follows a number as written in most lines.
inline bool plainly_ended(char after) { return after == ' ' || after == '\n' || after == '\t'; }

// Adds, on a strict read, how the reader took the number `value` that it
// read from `start` up to `end` of `line`, against `field`, to the
// changes of the line's values. Out of line: few numbers need it.
[[gnu::noinline]] void add_number_change(Reader& reader, const char* line, int start, int end,
                                         std::int32_t value, const ValueField& field) {
    reader.changes.add(end - start <= LONGEST_UNWRAPPED ? number_change_of(value, line + end, field)
                                                        : number_change(line + start, field),
                       field);
}

// Notes, on a strict read, the number `value` that the reader read from
// `start` up to `end` of `line` into `field`: a number read other than
// written adds its change. A number of a few digits in its field's range,
// with a blank or the newline behind it, is read as written. Inline, so
// that a field known where the number is read folds its range into the
// code.
inline void note_number(Reader& reader, const char* line, int start, int end, std::int32_t value,
                        const ValueField& field) {
    if (end - start > LONGEST_UNWRAPPED || !plainly_ended(line[end]) || value < field.least ||
        value > field.most) [[unlikely]] {
        add_number_change(reader, line, start, end, value, field);
    }
}

// A quoted value read into `destination` and seen as `value`, cut to
// `limit` - 1 characters, as the field it goes to takes it. A strict read
// reports the cut.
inline int quoted(Reader& reader, char* line, char* destination, int position, std::size_t limit,
                  std::string_view* value) {
    QuotedValue read{destination, limit};
    position = parse_quoted(line, position, reader.line, &read);
    if (read.cut && position >= 0) [[unlikely]] {
        report_cut(reader, limit);
    }
    *value = std::string_view(read.chars, read.stored);
    return position;
}

// Reads a number into `destination` from `position` of `line`, noting it
// on a strict read against `field`. A number of one digit read in one step
// with the newline behind it needs no note in a field that holds every
// digit, as most numbers are written.
[[gnu::always_inline]] inline int number(Reader& reader, char* line, std::int32_t* destination,
                                         int position, const ValueField& field) {
    if (parse_digit(line, position, destination)) [[likely]] {
        int end = position + ONE_DIGIT;
        bool holds_digit = field.least <= 0 && field.most >= 9;
        if (reader.strict != nullptr && !(holds_digit && line[end] == '\n')) [[unlikely]] {
            note_number(reader, line, position, end, *destination, field);
        }
        return end;
    }
    int end = parse_digits(line, position, reader.line, destination);
    if (reader.strict != nullptr && end >= 0) [[unlikely]] {
        note_number(reader, line, position, end, *destination, field);
    }
    return end;
}

// The same for a number whose field is `FIELD` on every line its handler
// reads, as the line's shape in the keyword table says: its range is
// folded into the code.
template <const ValueField& FIELD>
[[gnu::always_inline]] inline int number(Reader& reader, char* line, std::int32_t* destination,
                                         int position) {
    return number(reader, line, destination, position, FIELD);
}

// The 2 * LEVEL_COUNT bytes that the levels of a path line take when each
// is one digit after one blank, as one number with the first byte lowest.
static_assert(LEVEL_COUNT == 4);
inline std::uint64_t levels_word(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// The bytes of a levels_word that hold the blanks, and those that hold the
// digits' high nibbles: a digit is a byte of 0x30 to 0x39, which keeps its
// high nibble of 3 when 6 is added to it.
constexpr std::uint64_t BLANK_BYTES = 0x00ff00ff00ff00ff;
constexpr std::uint64_t BLANKS = 0x0020002000200020;
constexpr std::uint64_t DIGIT_HIGH_NIBBLES = 0xf000f000f000f000;
constexpr std::uint64_t DIGITS_HIGH = 0x3000300030003000;
constexpr std::uint64_t SIX_TO_EACH_DIGIT = 0x0600060006000600;

// Whether the `LEVEL_COUNT` levels of a path line in `word`, followed by
// the character `after`, are what most are: each one digit after one blank,
// with no digit behind the last. All the bytes are looked at at once, with
// no branch between them.
inline bool plain_levels(std::uint64_t word, char after) {
    std::uint64_t wrong = ((word & BLANK_BYTES) ^ BLANKS) |
                          ((word & DIGIT_HIGH_NIBBLES) ^ DIGITS_HIGH) |
                          (((word + SIX_TO_EACH_DIGIT) & DIGIT_HIGH_NIBBLES) ^ DIGITS_HIGH);
    return (wrong == 0) & (static_cast<unsigned char>(after) - unsigned{'0'} > 9);
}

// The level `i` of the plain_levels in `word`.
inline std::uint8_t plain_level(std::uint64_t word, int i) {
    return static_cast<std::uint8_t>(word >> (16 * i + 8) & 0x0f);
}

// A digit is read as written in a level's field.
static_assert(ACCESS_LEVEL_FIELD.least <= 0 && ACCESS_LEVEL_FIELD.most >= 9);

// Reads the levels of a path line into `levels`, as number() reads each,
// from `position`, or nothing when a value before them was rejected (-1).
inline int path_levels(Reader& reader, char* line, std::int32_t* levels, int position) {
    for (int i = 0; i < LEVEL_COUNT && position >= 0; ++i) {
        position = number<ACCESS_LEVEL_FIELD>(reader, line, &levels[i], position);
    }
    return position;
}

// The place where the value after `value`, which lies in `line`, lands
// when it is copied: behind `value` and the character after it (its zero,
// or its closing quote where it was left in the line), so that the first
// value stays whole.
char* behind(char* line, std::string_view value) {
    return line + (value.data() - line) + value.size() + 1;
}

// The reader puts each host and path at the tail of its list, in file order,
// and sorts a list that did not come in order once no more entries can come
// to it: a stable sort gives the order that putting each entry in its place
// as it came would give. A host's paths end with the next host, a server's
// hosts with the next server, and both with the file.
void leave_vhost(Reader& reader) {
    if (!reader.paths_in_order) {
        vhost_sort_paths(reader.vhost);
    }
    reader.paths_in_order = true;
}

void leave_server(Reader& reader) {
    if (!reader.hosts_in_order) {
        server_sort_vhosts(reader.server);
    }
    reader.hosts_in_order = true;
}

int user_password(Reader& reader, const Keyword&, char* line, int position) {
    if (reader.user == nullptr) {
        reader.print(PASSWORD_WITHOUT_USER);
        return REJECTED;
    }
    std::string_view password;
    position = quoted(reader, line, line, position, capacity_of(&UserNode::password), &password);
    if (position < 0) {
        return REJECTED;
    }
    if (user_set_password(reader.user, password) == 0) {
        reader.print(OUT_OF_MEMORY);
        return REJECTED;
    }
    return position;
}

int user_level(Reader& reader, const Keyword&, char* line, int position) {
    if (reader.user == nullptr) {
        reader.print(LEVEL_WITHOUT_USER);
        return REJECTED;
    }
    std::int32_t level;
    position = number<USER_LEVEL_FIELD>(reader, line, &level, position);
    if (position < 0) {
        return REJECTED;
    }
    user_set_level(reader.user, low16(level));
    return position;
}

int user_flags(Reader& reader, const Keyword&, char* line, int position) {
    if (reader.user == nullptr) {
        return VALUES_UNREAD;
    }
    std::int32_t flags;
    position = number<USER_FLAGS_FIELD>(reader, line, &flags, position);
    if (position < 0) {
        return REJECTED;
    }
    reader.user->flags = low16(flags);
    return position;
}

int user(Reader& reader, const Keyword&, char* line, int position) {
    std::string_view name;
    position = quoted(reader, line, line, position, capacity_of(&UserNode::name), &name);
    if (position < 0) {
        return REJECTED;
    }
    reader.user = user_new(nullptr, reader.server, name, "", 0);
    if (reader.user == nullptr) {
        reader.print(OUT_OF_MEMORY);
        return REJECTED;
    }
    return position;
}

int dyndns_active(Reader& reader, const Keyword& keyword, char* line, int position) {
    std::int32_t active;
    position = number<CHECKBOX_FIELD>(reader, line, &active, position);
    if (position < 0) {
        return REJECTED;
    }
    basic_settings().set_selected(keyword.setting->id, active != 0);
    basic_settings().set_group_disabled(GID_DYN_BASIC_GROUP, active == 0);
    basic_settings().set_group_disabled(GID_DYN_ACCOUNT_GROUP, active == 0);
    return position;
}

int checkbox_setting(Reader& reader, const Keyword& keyword, char* line, int position) {
    std::int32_t selected;
    position = number<CHECKBOX_FIELD>(reader, line, &selected, position);
    if (position < 0) {
        return REJECTED;
    }
    basic_settings().set_selected(keyword.setting->id, selected != 0);
    return position;
}

int number_setting(Reader& reader, const Keyword& keyword, char* line, int position) {
    std::int32_t value;
    position = number(reader, line, &value, position, keyword.shape.fields[0]);
    if (position < 0) {
        return REJECTED;
    }
    basic_settings().set_number(keyword.setting->id, value);
    return position;
}

int text_setting(Reader& reader, const Keyword& keyword, char* line, int position) {
    std::string_view text;
    position = quoted(reader, line, line, position, keyword.setting->capacity, &text);
    if (position < 0) {
        return REJECTED;
    }
    basic_settings().set_text(keyword.setting->id, std::string(text).c_str());
    return position;
}

int index_file(Reader& reader, const Keyword&, char* line, int position) {
    std::string_view name;
    position = quoted(reader, line, line, position, capacity_of(&IndexNode::name), &name);
    if (position < 0) {
        return REJECTED;
    }
    index_add(name);
    return position;
}

int mime_type(Reader& reader, const Keyword&, char* line, int position) {
    std::string_view extension;
    position = quoted(reader, line, line, position, capacity_of(&MimeNode::extension), &extension);
    if (position < 0) {
        return REJECTED;
    }
    std::string_view type;
    position = quoted(reader, line, behind(line, extension), position, capacity_of(&MimeNode::type),
                      &type);
    if (position < 0) {
        return REJECTED;
    }
    mime_add(extension, type);
    return position;
}

int server(Reader& reader, const Keyword&, char* line, int position) {
    std::string_view name;
    position = quoted(reader, line, line, position, capacity_of(&ServerNode::name), &name);
    std::int32_t port;
    if (position >= 0) {
        position = number<PORT_FIELD>(reader, line, &port, position);
    }
    if (position < 0) {
        return REJECTED;
    }
    leave_server(reader);
    reader.server = server_new(name, low16(port));
    if (reader.server != nullptr) {
        exec::AddTail(model().servers, reader.server);
    }
    return position;
}

int vhost(Reader& reader, const Keyword&, char* line, int position) {
    if (reader.server == nullptr) {
        reader.print(VHOST_WITHOUT_SERVER);
        return REJECTED;
    }
    std::string_view pattern;
    position = quoted(reader, line, line, position, capacity_of(&VHostNode::pattern), &pattern);
    std::int32_t priority;
    if (position >= 0) {
        position = number<PRIORITY_FIELD>(reader, line, &priority, position);
    }
    if (position < 0) {
        return REJECTED;
    }
    leave_vhost(reader);
    reader.vhost = vhost_new(pattern, static_cast<std::int8_t>(low8(priority)));
    if (reader.vhost != nullptr) {
        reader.hosts_in_order &= server_append_vhost(reader.server, reader.vhost);
    }
    return position;
}

// Makes the path of a path line read and adds it to the virtual host's
// list.
inline void add_path(Reader& reader, std::string_view virtual_path, std::string_view actual_path,
                     std::uint8_t read, std::uint8_t dirlist, std::uint8_t subdirs,
                     std::uint8_t links) {
    PathNode* made = path_new(virtual_path, actual_path, read, dirlist, subdirs, links);
    if (made != nullptr) {
        reader.paths_in_order &= vhost_append_path(
            reader.vhost, made,
            std::min(virtual_path.size(), capacity_of(&PathNode::virtual_path) - 1));
    }
}

// Reads a path line's values from `position` of `line` one by one, as
// quoted() and number() read each, and adds its path; returns what a
// Handler returns. For the lines that path() does not read at once: out of
// line, so that its quick path keeps few registers.
[[gnu::noinline]] int path_written_otherwise(Reader& reader, char* line, int position) {
    std::string_view virtual_path;
    position =
        quoted(reader, line, line, position, capacity_of(&PathNode::virtual_path), &virtual_path);
    std::string_view actual_path;
    if (position >= 0) {
        position = quoted(reader, line, behind(line, virtual_path), position,
                          capacity_of(&PathNode::actual_path), &actual_path);
    }
    std::int32_t levels[LEVEL_COUNT];
    position = path_levels(reader, line, levels, position);
    if (position < 0) {
        return REJECTED;
    }
    add_path(reader, virtual_path, actual_path, low8(levels[0]), low8(levels[1]), low8(levels[2]),
             low8(levels[3]));
    return position;
}

// Most path lines are read at once: their two values as parse_plain_pair
// finds them, then their levels as plain_levels, which a strict read takes
// as written when the last has a blank or the newline behind it. The bytes
// of plain levels are looked at whatever the line holds: a line may be read
// this far past its end (dos::READ_SLACK).
int path(Reader& reader, const Keyword&, char* line, int position) {
    static_assert(dos::WINDOW_SIZE <= capacity_of(&PathNode::virtual_path) &&
                  dos::WINDOW_SIZE <= capacity_of(&PathNode::actual_path));
    static_assert(2 * LEVEL_COUNT + 1 <= dos::READ_SLACK);
    if (reader.vhost == nullptr) {
        reader.print(PATH_WITHOUT_VHOST);
        return REJECTED;
    }
    std::string_view virtual_path;
    std::string_view actual_path;
    int levels = parse_plain_pair(line, position, &virtual_path, &actual_path);
    if (levels < 0) {
        return path_written_otherwise(reader, line, position);
    }
    int end = levels + 2 * LEVEL_COUNT;
    std::uint64_t word = levels_word(line + levels);
    if (!plain_levels(word, line[end]) || (reader.strict != nullptr && !plainly_ended(line[end])))
        [[unlikely]] {
        return path_written_otherwise(reader, line, position);
    }
    add_path(reader, virtual_path, actual_path, plain_level(word, 0), plain_level(word, 1),
             plain_level(word, 2), plain_level(word, 3));
    return end;
}

Handler handler_of(SettingKind kind) {
    switch (kind) {
        case SETTING_TEXT: return text_setting;
        case SETTING_NUMBER: return number_setting;
        case SETTING_CHECKBOX: return checkbox_setting;
    }
    return nullptr;
}

// The line of setting `id`, read by the handler of its kind.
Keyword setting_line(GadgetId id) {
    const SettingInfo& info = *setting_info(id);
    return {info.keyword, handler_of(info.kind), setting_line_shape(info), &info};
}

// The line of setting `id`, read by a handler of its own.
Keyword setting_line(GadgetId id, Handler handle) {
    Keyword keyword = setting_line(id);
    keyword.handle = handle;
    return keyword;
}

// In the order in which they are tried: each of the first three begins with "user".
const Keyword keywords[] = {
    {"userpassword", user_password, {{QUOTED_FIELD}, 1}},
    {"userlevel", user_level, {{USER_LEVEL_FIELD}, 1}},
    {"userflags", user_flags, {{USER_FLAGS_FIELD}, 1}},
    {"user", user, {{QUOTED_FIELD}, 1}},
    setting_line(GID_DYN_ACTIVE, dyndns_active),
    setting_line(GID_DYN_WEBIP),
    setting_line(GID_DYN_FREQUENCY),
    setting_line(GID_DYN_HOST),
    setting_line(GID_DYN_USER),
    setting_line(GID_DYN_PASS),
    setting_line(GID_MIME_DEFAULT),
    setting_line(GID_LOGDIR),
    setting_line(GID_LOGSIZE),
    {"indexfile", index_file, {{QUOTED_FIELD}, 1}},
    {"mimetype", mime_type, {{QUOTED_FIELD, QUOTED_FIELD}, 2}},
    {"server", server, {{QUOTED_FIELD, PORT_FIELD}, 2}},
    {"vhost", vhost, {{QUOTED_FIELD, PRIORITY_FIELD}, 2}},
    {"path",
     path,
     {{QUOTED_FIELD, QUOTED_FIELD, ACCESS_LEVEL_FIELD, ACCESS_LEVEL_FIELD, ACCESS_LEVEL_FIELD,
       ACCESS_LEVEL_FIELD},
      6}},
};

constexpr int KEYWORD_COUNT = sizeof keywords / sizeof keywords[0];

// The keyword matcher reads the first HEAD_SIZE characters of a line at
// once (`head_of`), however short the line is: a line of dos::ReadLine has
// that many bytes of room behind it.
constexpr std::size_t HEAD_WORDS = 2;
constexpr std::size_t HEAD_SIZE = HEAD_WORDS * sizeof(std::uint64_t);
static_assert(HEAD_SIZE <= dos::READ_SLACK);

// The first HEAD_SIZE characters of a text as numbers, to compare them a
// word at a time; the bytes may lie behind the line's end, in the room that
// dos::ReadLine leaves behind a line.
struct Head {
    std::uint64_t words[HEAD_WORDS];
};

Head head_of(const char* text) {
    Head head;
    std::memcpy(head.words, text, HEAD_SIZE);
    return head;
}

// A keyword made ready for a quick comparison: its first HEAD_SIZE
// characters (or fewer) as a head, with a mask over the bytes they take.
struct Candidate {
    const Keyword* keyword = nullptr;
    Head head = {};
    Head mask = {};

    // Whether `text` begins with the keyword. A newline or a zero ends a
    // line, and no keyword holds either, so bytes behind the line's end
    // never make a match.
    bool begins(const char* text) const {
        Head text_head = head_of(text);
        if ((text_head.words[0] & mask.words[0]) != head.words[0] ||
            (text_head.words[1] & mask.words[1]) != head.words[1]) {
            return false;
        }
        std::string_view word = keyword->word;
        for (std::size_t i = HEAD_SIZE; i < word.size(); ++i) {
            if (text[i] != word[i]) {
                return false;
            }
        }
        return true;
    }
};

// The keywords grouped by their first character, each group in table order
// and ended by an empty candidate, and for each character where its group
// starts: the first of a group that a line begins with is the first of the
// whole table. A character that begins no keyword starts at the empty
// candidate in front.
struct KeywordsByFirstCharacter {
    // At most a group for each keyword, each with its end, behind the one
    // empty candidate in front.
    Candidate candidates[1 + 2 * KEYWORD_COUNT];
    std::uint8_t group_of[256] = {};

    KeywordsByFirstCharacter() {
        static_assert(1 + 2 * KEYWORD_COUNT <= 256);
        int next = 1;
        for (const Keyword& keyword : keywords) {
            unsigned char first = static_cast<unsigned char>(keyword.word[0]);
            if (group_of[first] != 0) {
                continue;
            }
            group_of[first] = static_cast<std::uint8_t>(next);
            for (const Keyword& member : keywords) {
                if (member.word[0] == keyword.word[0]) {
                    candidates[next++] = candidate_of(member);
                }
            }
            ++next;  // the group's end
        }
    }

    static Candidate candidate_of(const Keyword& keyword) {
        assert(keyword.word.size() >= SHORTEST_KEYWORD);
        char padded[HEAD_SIZE] = {};
        std::size_t head_length = std::min(keyword.word.size(), sizeof padded);
        std::memcpy(padded, keyword.word.data(), head_length);
        Candidate candidate;
        candidate.keyword = &keyword;
        candidate.head = head_of(padded);
        std::memset(padded, 0, sizeof padded);
        std::memset(padded, 0xff, head_length);
        candidate.mask = head_of(padded);
        return candidate;
    }

    const Candidate* group(char first) const {
        return candidates + group_of[static_cast<unsigned char>(first)];
    }
};

const KeywordsByFirstCharacter by_first_character;

const Keyword* keyword_of(const char* text) {
    for (const Candidate* candidate = by_first_character.group(text[0]);
         candidate->keyword != nullptr; ++candidate) {
        if (candidate->begins(text)) {
            return candidate->keyword;
        }
    }
    return nullptr;
}

// Whether a line without a keyword is taken without a message on a strict
// read: only a comment, a blank line, or one whose words a message of
// StrictLines has said for. Out of line, so that the plain read's loop
// keeps its registers.
[[gnu::noinline]] bool no_keyword_strictly(Reader& reader, const char* text) {
    if (reader.strict->explained(reader.line) || is_comment_or_blank(text)) {
        return true;
    }
    reader.print(UNKNOWN_KEYWORD);
    return false;
}

// Whether a line without a keyword is taken without a message: always, but
// on a strict read as no_keyword_strictly says.
bool no_keyword(Reader& reader, const char* text) {
    return reader.strict == nullptr || no_keyword_strictly(reader, text);
}

// Handles one line; returns false when it was rejected with a message.
[[gnu::always_inline]] inline bool handle_line(Reader& reader, char* line) {
    int position = skip_blanks(line, 0);
    const Keyword* keyword = keyword_of(line + position);
    if (keyword == nullptr) {
        return no_keyword(reader, line + position);
    }
    return keyword->handle(reader, *keyword, line,
                           position + static_cast<int>(keyword->word.size())) != REJECTED;
}

// Reads and handles every line of `file`, with `buffer` for a line that
// does not lie whole in the file's own, counting them and those rejected in
// `found`.
void read_lines(Reader& reader, dos::File* file, char* buffer, LoadReport* found) {
    std::size_t length;
    while (char* line = dos::ReadLine(file, buffer, LINE_BUFFER_SIZE, &length)) {
        reader.line.number++;
        if (!handle_line(reader, line)) {
            found->rejected++;
        }
    }
}

// Prints the changes `found` of the values of the line being read, but for
// the cuts, whose messages were printed as the values were read.
void print_changes(const Reader& reader, const LineChanges& found) {
    for (int i = 0; i < found.count; ++i) {
        if (found.changes[i] != VALUE_CUT) {
            std::string text = value_change_text(found.changes[i], *found.fields[i]);
            reader.print({text, IN_FILE_LINE});
        }
    }
}

// Reports, on a strict read of `line` of `keyword` whose handler took it
// and read its values up to `end`, how its values were taken, with what
// follows the last; returns whether they were taken as written. The values
// read were checked as the handler read them; a handler that takes a line
// without reading its values leaves them as they are, to be checked on
// their own, after any cut reported. Leaves the changes empty for the next
// line. Out of line: most lines need none of it.
[[gnu::noinline]] bool check_values(Reader& reader, const Keyword& keyword, const char* line,
                                    int end) {
    LineChanges& found = reader.changes;
    bool as_written;
    if (end != VALUES_UNREAD) {
        found.add_rest(line + end);
        print_changes(reader, found);
        as_written = found.count == 0;
    } else {
        bool cut = std::find(found.changes, found.changes + found.count, VALUE_CUT) !=
                   found.changes + found.count;
        int values = skip_blanks(line, 0) + static_cast<int>(keyword.word.size());
        found = line_changes(line + values, keyword.shape);
        print_changes(reader, found);
        as_written = found.count == 0 && !cut;
    }
    found.count = 0;
    return as_written;
}

// Handles one line on a strict read; returns false when it was rejected
// with a message, also for a value the reader took other than written.
[[gnu::always_inline]] inline bool handle_line_strictly(Reader& reader, char* line) {
    int position = skip_blanks(line, 0);
    const Keyword* keyword = keyword_of(line + position);
    if (keyword == nullptr) {
        return no_keyword(reader, line + position);
    }
    int end =
        keyword->handle(reader, *keyword, line, position + static_cast<int>(keyword->word.size()));
    // Most lines end right after their last value, each taken as written.
    // A line rejected, or whose handler read no value, ends elsewhere.
    if (line[end] == '\n' && reader.changes.count == 0) [[likely]] {
        return true;
    }
    if (end == REJECTED) {
        reader.changes.count = 0;
        return false;
    }
    return check_values(reader, *keyword, line, end);
}

// Reads, checks and handles on a strict read the next line of `file` as
// dos::ReadLine lends it, and each line after it that is the rest of a
// line too long, counting them and those rejected in `found`. Returns
// false at the end of the file.
[[gnu::noinline]] bool read_line_closely(Reader& reader, StrictLines& strict, dos::File* file,
                                         char* buffer, LoadReport* found) {
    do {
        std::size_t length;
        char* line = dos::ReadLine(file, buffer, LINE_BUFFER_SIZE, &length);
        if (line == nullptr) {
            return false;
        }
        reader.line.number++;
        bool clean = strict.check(line, length, reader.line);
        bool handled = handle_line_strictly(reader, line);
        if (!clean || !handled) {
            found->rejected++;
        }
    } while (strict.goes_on());
    return true;
}

// The same as read_lines for a strict read, which checks each line before
// it is handled and reports each value cut or taken other than written.
// Most lines need no check: those that lie whole in the file's buffer
// without a NUL byte, after the first. Out of line, for the plain read's
// loop as above.
[[gnu::noinline]] void read_lines_strictly(Reader& reader, dos::File* file, char* buffer,
                                           LoadReport* found) {
    StrictLines strict;
    reader.strict = &strict;
    bool more = read_line_closely(reader, strict, file, buffer, found);
    while (more) {
        std::size_t length;
        if (char* line = dos::ReadLineWithoutNul(file, LINE_BUFFER_SIZE, &length)) [[likely]] {
            reader.line.number++;
            if (!handle_line_strictly(reader, line)) {
                found->rejected++;
            }
        } else {
            more = read_line_closely(reader, strict, file, buffer, found);
        }
    }
    reader.strict = nullptr;
}

// About the bytes of the model read from a file of `file_bytes`: four thirds
// of them where lines are as long as on most files, more where they are short.
std::size_t model_bytes_for(std::size_t file_bytes) { return file_bytes / 3 * 4; }

}  // namespace

int load_prefs(const char* file_name, LoadReport* report, ReadMode mode) {
    dos::File* file = dos::Open(file_name, dos::MODE_OLDFILE);
    if (file == nullptr) {
        if (report != nullptr) {
            *report = LoadReport{0, 0, dos::IoErr()};
        }
        return 0;
    }
    list_views().detach(GID_SERVER_LIST);
    list_views().detach(GID_SRV_VHOST_LIST);
    exec::expect_blocks(model_bytes_for(static_cast<std::size_t>(dos::SizeWhenOpened(file))));
    LoadReport found;
    long failed_before = exec::failed_allocations();
    // For a line that does not lie whole in the file's buffer, with the room
    // that dos::ReadLine leaves behind a line.
    char buffer[LINE_BUFFER_SIZE + dos::READ_SLACK] = {};
    Reader reader{{file_name}};
    if (mode == READ_STRICT) {
        read_lines_strictly(reader, file, buffer, &found);
    } else {
        read_lines(reader, file, buffer, &found);
    }
    leave_vhost(reader);
    leave_server(reader);
    found.lines = reader.line.number;
    found.error = dos::IoErr();
    // What could not be kept for want of memory is missing from the model
    // as from a read cut short.
    if (found.error == 0 && exec::failed_allocations() != failed_before) {
        found.error = ENOMEM;
    }
    dos::Close(file);
    // Only the server list comes back. The host list stays detached, though
    // it may have shown a server's hosts before: the hosts were read anew,
    // and the Server Properties window attaches those of the server it
    // shows when it next opens.
    list_views().attach(GID_SERVER_LIST, model().servers);
    if (report != nullptr) {
        *report = found;
    }
    return 1;
}
