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
// rxvt, screen and tmux, PuTTY. An Escape followed by anything else stays
// the Escape key, followed by that.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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

    bool operator==(const TerminalInput&) const = default;
};

// How long an Escape stands alone before it is the Escape key.
inline constexpr int ESCAPE_DELAY_MS = 100;

// The most bytes of one paste that are kept; the rest is dropped.
inline constexpr std::size_t PASTE_LIMIT = 64 * 1024;

class KeyDecoder {
public:
    // Reads characters as `encoding` says.
    explicit KeyDecoder(Encoding encoding) : encoding_(encoding) {}

    // Takes `bytes`, which arrived at `now` (milliseconds on a steady
    // clock), and appends to `out` what they complete.
    void feed(std::string_view bytes, std::int64_t now, std::vector<TerminalInput>* out);
    // It is `now` and no byte came since the last feed: appends the Escape
    // key when an Escape has stood alone for the delay. (An unfinished
    // UTF-8 character waits for its next byte, however long it takes.)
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
    void end_sequence(unsigned char final_byte, std::vector<TerminalInput>* out);
    void end_mouse_report(std::vector<TerminalInput>* out);
    // The character is whole: its code point, or its bytes one by one
    // when they are no UTF-8.
    void end_character(std::vector<TerminalInput>* out);
    // The bytes of the unfinished character, each as itself.
    void flush_character(std::vector<TerminalInput>* out);
    void send_escape(std::vector<TerminalInput>* out);

    Encoding encoding_;
    State state_ = State::TEXT;
    std::string sequence_;  // parameters and intermediates, or a mouse report
    bool escape_sent_ = false;
    std::int64_t escape_at_ = 0;
    std::string character_;  // the bytes of an unfinished UTF-8 character
    std::string paste_;
    std::size_t paste_matched_ = 0;  // bytes of the end of a paste seen
};

// The code points of `bytes` in `encoding` (a byte that is no part of a
// whole UTF-8 character counts as itself).
std::vector<char32_t> code_points(std::string_view bytes, Encoding encoding);

}  // namespace intuition
