// What a terminal sends, decoded into what the person did: keys, a paste
// and clicks. The decoder is given the bytes as they arrive, with the time
// they arrived at, and is told when time has passed without bytes; it owns
// no terminal and no clock, so that what it makes of any bytes at any
// timing can be told beforehand.
//
// A control sequence (Escape, "[" or "O", parameters, one final byte) is
// read whole however slowly its bytes come, and is a key or nothing, never
// text. The common forms of each key are known whatever the terminal's type
// says: xterm with its modifier forms, vt100 and vt220, the Linux console,
// rxvt, screen and tmux, PuTTY; and beside them, the key strings of the
// terminal's own description. A sequence the decoder does not know is
// nothing.
//
// An Escape waits for what follows it, for at most ESCAPE_WINDOW_MS: a
// letter or a digit is then that key with Alt held (the form of Alt that
// every terminal can send), a second Escape is the Escape key at once, and
// anything else is the Escape key followed by that. Once the window has
// passed, the Escape is the Escape key and a letter after it only a letter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/intuition/terminal/keys.h"

namespace intuition {

// How the terminal sends characters.
enum class Encoding {
    UTF8,   // a character may take several bytes, as UTF-8
    BYTES,  // each byte is the character of its number
};

// One thing the person did at the terminal.
struct TerminalInput {
    enum Kind { KEY, PASTE, CLICK };

    Kind kind = KEY;
    KeyPress key = U'\0';        // KEY: the key pressed
    std::vector<char32_t> text;  // PASTE: the code points pasted, control ones included
    int x = 0;                   // CLICK: the column and the line, from 0
    int y = 0;
    bool alt = false;  // KEY: a letter or a digit pressed with Alt held

    bool operator==(const TerminalInput&) const = default;
};

// How long an Escape waits for a letter that makes it Alt+letter, or for
// the rest of a sequence, before it is the Escape key.
inline constexpr int ESCAPE_WINDOW_MS = 1000;

// How soon the three bytes of a mouse report follow its "Escape [ M": the
// terminal writes a report at once, a person types slower. Bytes that come
// later are no report: "Escape [ M" is then nothing (st's Ctrl+Delete) and
// they count on their own.
inline constexpr int MOUSE_REPORT_MS = 20;

// The most bytes of one paste that are kept; the rest is dropped.
inline constexpr std::size_t PASTE_LIMIT = 64 * 1024;

// A key string of the terminal's description: the bytes it sends for `key`.
// Only the strings of a control sequence (Escape, "[" or "O", ...) count.
struct DescribedKey {
    std::string bytes;
    Key key;
};

class KeyDecoder {
public:
    // Reads characters as `encoding` says, and the strings of `described`
    // as their keys before the common forms.
    explicit KeyDecoder(Encoding encoding, std::vector<DescribedKey> described = {})
        : encoding_(encoding), described_(std::move(described)) {}

    // Takes `bytes`, which arrived at `now` (milliseconds on a steady
    // clock), and appends to `out` what they complete.
    void feed(std::string_view bytes, std::int64_t now, std::vector<TerminalInput>* out);
    // It is `now` and no byte came since the last feed: appends the Escape
    // key when an Escape has stood alone for its window, and the bytes after
    // an "Escape [ M" that came too slowly for a mouse report. (An
    // unfinished UTF-8 character waits for its next byte, however long it
    // takes.)
    void wait_over(std::int64_t now, std::vector<TerminalInput>* out);
    // Milliseconds from `now` until wait_over has something to do (0 when
    // it has now); -1 when nothing waits on time.
    int wait_ms(std::int64_t now) const;

private:
    enum class State { TEXT, ESCAPE, CONTROL, SHIFT_3, CONSOLE_F, MOUSE, PASTE };

    void take(unsigned char byte, std::int64_t now, std::vector<TerminalInput>* out);
    void take_text(unsigned char byte, std::int64_t now, std::vector<TerminalInput>* out);
    void take_after_escape(unsigned char byte, std::int64_t now, std::vector<TerminalInput>* out);
    void take_in_sequence(unsigned char byte, std::int64_t now, std::vector<TerminalInput>* out);
    void take_in_paste(unsigned char byte);
    void keep_pasted(std::string_view bytes);
    void end_sequence(unsigned char final_byte, std::int64_t now, std::vector<TerminalInput>* out);
    void end_mouse_report(std::vector<TerminalInput>* out);
    // What came after "Escape [ M" is no report: each byte counts on its own.
    void drop_mouse_report(std::int64_t now, std::vector<TerminalInput>* out);
    std::optional<KeyPress> described_key(bool control, unsigned char final_byte) const;
    // The character is whole: its code point, or its bytes one by one
    // when they are no UTF-8.
    void end_character(std::vector<TerminalInput>* out);
    // The bytes of the unfinished character, each as itself.
    void flush_character(std::vector<TerminalInput>* out);
    void send_escape(std::vector<TerminalInput>* out);

    Encoding encoding_;
    std::vector<DescribedKey> described_;
    State state_ = State::TEXT;
    std::string sequence_;  // parameters and intermediates, or a mouse report
    bool escape_sent_ = false;
    std::int64_t escape_at_ = 0;
    std::int64_t mouse_at_ = 0;  // when the "M" of "Escape [ M" came
    std::string character_;      // the bytes of an unfinished UTF-8 character
    std::string paste_;
    std::size_t paste_matched_ = 0;  // bytes of the end of a paste seen
};

// The code points of `bytes` in `encoding` (a byte that is no part of a
// whole UTF-8 character counts as itself).
std::vector<char32_t> code_points(std::string_view bytes, Encoding encoding);

}  // namespace intuition
