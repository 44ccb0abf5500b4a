// The key decoder: what the common terminals send for each key the editor
// uses, whole, cut at every point, fast and over a slow link.
#include "platform/intuition/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/intuition/terminal/keys.h"
#include "terminal_fixture.h"

using namespace intuition;

namespace {

std::string shown(const TerminalInput& input) {
    if (input.kind == TerminalInput::CLICK) {
        return "click " + std::to_string(input.x) + "," + std::to_string(input.y);
    }
    if (input.kind == TerminalInput::PASTE) {
        std::string text;
        for (char32_t point : input.text) {
            text += " " + std::to_string(point);
        }
        return "paste" + text;
    }
    char32_t character = input.key.character();
    std::string alt = input.alt ? "M-" : "";
    if (character >= 0x21 && character < 0x7f) {
        return alt + static_cast<char>(character);
    }
    return alt + key_name(input.key);
}

// Feeds `chunks`, the next one `gap` ms after the last, telling the decoder
// of the time passed between; then time passes without bytes.
std::vector<std::string> decoded(const std::vector<std::string>& chunks, Encoding encoding, int gap,
                                 const std::vector<DescribedKey>& described = {}) {
    KeyDecoder decoder(encoding, described);
    std::vector<TerminalInput> out;
    std::int64_t now = 1000;
    for (const std::string& chunk : chunks) {
        decoder.wait_over(now, &out);
        decoder.feed(chunk, now, &out);
        now += gap;
    }
    decoder.wait_over(now + ESCAPE_WINDOW_MS, &out);
    std::vector<std::string> names;
    for (const TerminalInput& input : out) {
        names.push_back(shown(input));
    }
    return names;
}

struct Case {
    const char* terminal;
    std::string bytes;
    std::vector<std::string> expected;
    // UTF-8 unless a row says otherwise; with BYTES each byte stands for one character.
    Encoding encoding = Encoding::UTF8;
};

const Case cases[] = {
    // xterm, its application cursor mode and its modifier forms
    {"xterm", "\x1b[A\x1b[B\x1b[C\x1b[D", {"Up", "Down", "Right", "Left"}},
    {"xterm", "\x1bOA\x1bOB\x1bOC\x1bOD", {"Up", "Down", "Right", "Left"}},
    {"xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {"Home", "End", "Home", "End"}},
    {"xterm", "\x1b[1;5C\x1b[1;2H\x1b[3;5~", {"Right", "Home", "Delete"}},
    {"xterm", "\x1b[3~\x1b[5~\x1b[6~\x1b[Z", {"Delete", "PageUp", "PageDown", "BackTab"}},
    {"xterm", "\x1b[17~\x1b[17;2~\x1b[18~\x1b[19~\x1b[21~", {"F6", "S-F6", "F7", "F8", "F10"}},
    {"xterm", "\x1b[19;5~\x1b[17;6~\x1b[17;5~", {"F8", "S-F6", "F6"}},
    {"xterm", "\x1b[20~\x1b[2~\x1bOP\x1b[1;2P\x1b[24~", {}},
    // the keypad in keypad mode: xterm's operators, rxvt's keys with Num Lock off
    {"xterm", "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOM", {"+", "-", "*", "/", "Return"}},
    {"rxvt",
     "\x1bOw\x1bOq\x1bOy\x1bOs\x1bOx\x1bOr\x1bOt\x1bOv\x1bOn\x1bOu\x1bOp",
     {"Home", "End", "PageUp", "PageDown", "Up", "Down", "Left", "Right", "Delete"}},
    {"xterm", "\x1b[k\x1b[w\x1b[n\x1b[1;5k", {}},
    // vt100 and vt220
    {"vt220", "\x1b[1~\x1b[4~\x1b[32~\x1bOM", {"Home", "End", "S-F6", "Return"}},
    {"vt100", "\x1bOP\x1bOQ\x1bOR\x1bOS", {}},
    // the Linux console
    {"linux", "\x1b[[A\x1b[[E\x1b[1~\x1b[4~", {"Home", "End"}},
    {"linux", "\x1b[17~\x1b[32~\x1b[G", {"F6", "S-F6"}},
    // rxvt
    {"rxvt", "\x1b[7~\x1b[8~\x1b[7$\x1b[8^\x1b[3@", {"Home", "End", "Home", "End", "Delete"}},
    {"rxvt", "\x1b[17$\x1b[29~\x1b[a\x1bOd", {"S-F6", "S-F6", "Up", "Left"}},
    // screen and tmux, PuTTY
    {"screen", "\x1b[1~\x1b[4~\x1b[17;2~", {"Home", "End", "S-F6"}},
    {"putty", "\x1b[1~\x1b[4~\x1b[11~\x1b[29~\x1b[D", {"Home", "End", "S-F6", "Left"}},
    // sequences that are no key: nothing, never text
    {"any", "\x1b[99~\x1b[?1;2c\x1b[I\x1b[O\x1b[12;40R\x1b[>0;95;0c", {}},
    {"any", "\x1b[" + std::string(40, '1') + "~x", {"x"}},
    {"any", "\x1b[1;\x03\x1b[12\x1b[A", {"^C", "Up"}},
    // st outside keypad mode: Delete; Shift+Delete and Ctrl+Delete are nothing
    {"st", "\x1b[P\x1b[2K\x1b[M", {"Delete"}},
    {"any", "\x1b[4h\x1b[2J\x1b[5S\x1b[?25l\x1b[!p\x1b[1 q", {}},
    // Escape then a letter: Alt; then a second Escape or any other key
    {"any",
     "\x1bo\x1bS\x1b"
     "7\x1b\x1b\x1b\t",
     {"M-o", "M-S", "M-7", "Esc", "Esc", "Tab"}},
    {"any", "\x1b\x1b\x1b\x1bx\x1b.\x1b\xc3\xa9", {"Esc", "Esc", "x", "Esc", ".", "Esc", "U+233"}},
    {"any", "\x1b", {"Esc"}},
    // bytes typed
    {"any",
     "ab \r\n\x7f\x08\x03\t",
     {"a", "b", "U+32", "Return", "Return", "Backspace", "Backspace", "^C", "Tab"}},
    {"UTF-8", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80", {"U+233", "U+8364", "U+128512"}},
    {"UTF-8",
     "\xe9x\xc3\xc3\xa9\xed\xa0\x80",
     {"U+233", "x", "U+195", "U+233", "U+237", "U+160", "U+128"}},
    {"Latin-1", "\xe9\xc3\xa9\xff", {"U+233", "U+195", "U+169", "U+255"}, Encoding::BYTES},
    {"Latin-1", "\x9b\x85", {}, Encoding::BYTES},
    // an overlong form is no character: its bytes count each as itself
    {"UTF-8", "\xe0\x80\xaf\xc0\xaf", {"U+224", "U+128", "U+175", "U+192", "U+175"}},
    {"UTF-8", "\xf0\x80\x80\xaf\xc1\xbf", {"U+240", "U+128", "U+128", "U+175", "U+193", "U+191"}},
    // a paste, and clicks
    {"any", "\x1b[200~a\tb\r\nc\x1b[201~x", {"paste 97 9 98 13 10 99", "x"}},
    {"any", "\x1b[200~\x1b[20\x1b\x1b[201~", {"paste 27 91 50 48 27"}},
    {"UTF-8", "\x1b[200~\xc3\xa9\x1b[201~", {"paste 233"}},
    {"Latin-1", "\x1b[200~\xc3\xa9\x1b[201~", {"paste 195 169"}, Encoding::BYTES},
    {"xterm", "\x1b[<0;5;3M\x1b[<0;5;3m\x1b[<64;5;3M\x1b[<32;6;3M\x1b[<0;0;3M", {"click 4,2"}},
};

std::string label(const Case& c, const std::string& how) {
    std::string printable;
    for (char byte : c.bytes) {
        // Escape is spelled out so that a failure message shows the sequence instead of sending it
        // to the terminal.
        printable += byte == '\x1b' ? std::string("\\e") : std::string(1, byte);
    }
    return std::string(c.terminal) + " " + how + ": " + printable;
}

TEST(KeyDecoder, EachTerminalsSequencesAreTheirKeysOrNothing) {
    for (const Case& c : cases) {
        EXPECT_EQ(decoded({c.bytes}, c.encoding, 0), c.expected) << label(c, "whole");
    }
}

TEST(KeyDecoder, ASequenceCutAnywhereIsReadWholeFastOrSlow) {
    for (const Case& c : cases) {
        // Both parts always hold at least one byte, so a row of a single byte is not cut at all.
        for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
            std::vector<std::string> chunks = {c.bytes.substr(0, cut), c.bytes.substr(cut)};
            std::string at = " cut at " + std::to_string(cut);
            EXPECT_EQ(decoded(chunks, c.encoding, 1), c.expected) << label(c, "fast" + at);
            // Right after an Escape, a wait makes it the Escape key: below.
            if (c.bytes[cut - 1] != '\x1b') {
                EXPECT_EQ(decoded(chunks, c.encoding, 1000), c.expected) << label(c, "slow" + at);
            }
        }
    }
}

TEST(KeyDecoder, AnEscapeLeftAloneIsTheEscapeKeyAndWhatFollowsStillCounts) {
    const struct {
        std::vector<std::string> chunks;
        int gap;
        std::vector<std::string> expected;
    } slow[] = {
        {{"\x1b", "[19~"}, 1000, {"Esc", "F8"}},
        {{"\x1b", "OH"}, 1000, {"Esc", "Home"}},
        {{"\x1b", "o"}, 1000, {"Esc", "o"}},
        {{"\x1b", "[19~"}, ESCAPE_WINDOW_MS - 1, {"F8"}},
        {{"\x1b", "s"}, ESCAPE_WINDOW_MS - 1, {"M-s"}},
        {{"\x1b", "s"}, ESCAPE_WINDOW_MS, {"Esc", "s"}},
        {{"\x1b", "\x1bs"}, ESCAPE_WINDOW_MS, {"Esc", "M-s"}},
        {{"\x1b", "x", "y"}, 1500, {"Esc", "x", "y"}},
        {{"\x1b", "\x1b", "[A"}, 1000, {"Esc", "Esc", "Up"}},
        {{"\x1b[200~a\x1b", "[201~"}, 1000, {"paste 97"}},
        {{"\x1b[1", ";2", "~"}, 60000, {"Home"}},
    };
    for (const auto& c : slow) {
        EXPECT_EQ(decoded(c.chunks, Encoding::UTF8, c.gap), c.expected) << c.chunks[1];
    }
}

TEST(KeyDecoder, TellsHowLongALoneEscapeWaits) {
    KeyDecoder decoder(Encoding::UTF8);
    std::vector<TerminalInput> out;
    EXPECT_EQ(decoder.wait_ms(0), -1);
    decoder.feed("\x1b", 1000, &out);
    EXPECT_EQ(decoder.wait_ms(1040), ESCAPE_WINDOW_MS - 40);
    EXPECT_EQ(decoder.wait_ms(5000), 0);
    decoder.wait_over(1000 + ESCAPE_WINDOW_MS - 1, &out);
    EXPECT_TRUE(out.empty());
    decoder.wait_over(1000 + ESCAPE_WINDOW_MS, &out);
    EXPECT_EQ(decoder.wait_ms(1000 + ESCAPE_WINDOW_MS), -1);
    decoder.feed("[", 9000, &out);
    EXPECT_EQ(decoder.wait_ms(9000), -1);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].key, Key::ESCAPE);
}

// X10's mouse report: "Escape [ M" and three bytes, which the terminal
// writes at once. What comes slower after "Escape [ M", or is a control
// byte, is no report and counts on its own.
TEST(KeyDecoder, AnX10MouseReportIsOneOnlyWhenItsBytesComeAtOnce) {
    const struct {
        std::vector<std::string> chunks;
        int gap;
        std::vector<std::string> expected;
    } reports[] = {
        {{"\x1b[M %#\x1b[M#%#\x1b[M`%#"}, 0, {"click 4,2"}},
        {{"\x1b[M", " %", "#"}, MOUSE_REPORT_MS / 2, {"click 4,2"}},
        {{"\x1b[M", "abc"}, MOUSE_REPORT_MS + 1, {"a", "b", "c"}},
        {{"\x1b[M", "a", "b", "c"}, MOUSE_REPORT_MS / 2 + 1, {"a", "b", "c"}},
        {{"\x1b[M", "x"}, ESCAPE_WINDOW_MS, {"x"}},
        {{"\x1b[M \r"}, 0, {"U+32", "Return"}},
        {{"\x1b[M ", "\x1b[A"}, 1, {"U+32", "Up"}},
    };
    for (const auto& c : reports) {
        EXPECT_EQ(decoded(c.chunks, Encoding::UTF8, c.gap), c.expected) << c.chunks.back();
    }
}

// The key strings of the terminal's description come before the common
// forms, whatever those make of the same bytes.
TEST(KeyDecoder, TheDescriptionsKeyStringsAreItsKeys) {
    const std::vector<DescribedKey> cons25 = {
        {"\x1b[T", Key::NEXT_PAGE}, {"\x1b[V", Key::CLOSE_WINDOW}, {"\x1b[a", Key::HOME}};
    EXPECT_EQ(decoded({"\x1b[T\x1b[V\x1b[a\x1b[A\x1b[Tx"}, Encoding::UTF8, 0, cons25),
              (std::vector<std::string>{"F8", "F10", "Home", "Up", "F8", "x"}));
    EXPECT_EQ(decoded({"\x1b[T\x1b[V\x1b[a"}, Encoding::UTF8, 0), (std::vector<std::string>{"Up"}));
}

TEST(KeyDecoder, APasteKeepsAtMostItsLimit) {
    KeyDecoder decoder(Encoding::BYTES);
    std::vector<TerminalInput> out;
    // The ten characters past the limit are dropped, but the end marker is still recognised, so
    // the "b" after it is a key and not more pasted text.
    decoder.feed("\x1b[200~" + std::string(PASTE_LIMIT + 10, 'a') + "\x1b[201~b", 0, &out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].text.size(), PASTE_LIMIT);
    EXPECT_EQ(out[1].key, 'b');
}

}  // namespace
