// Bytes from the terminal to keys, pastes and clicks.
#include "platform/intuition/terminal/key_decoder.h"

#include <algorithm>
#include <optional>

namespace intuition {

namespace {

constexpr unsigned char ESC = 0x1b;
constexpr std::string_view PASTE_END = "\x1b[201~";
// Longer parameters than this belong to no key: the sequence is nothing.
constexpr std::size_t SEQUENCE_LIMIT = 32;

// The keys of "Escape [ number ~" (and of rxvt's "$", "^" and "@" forms).
// Home and End have two numbers each (vt220, the Linux console, PuTTY and
// screen send 1 and 4, rxvt 7 and 8); Shift+F6 arrives as F16 from rxvt
// and PuTTY and as F18 from the Linux console and vt220s.
constexpr struct {
    int number;
    Key key;
    Key shifted;
} numbered_keys[] = {
    {1, Key::HOME, Key::HOME},
    {3, Key::DELETE, Key::DELETE},
    {4, Key::END, Key::END},
    {5, Key::PAGE_UP, Key::PAGE_UP},
    {6, Key::PAGE_DOWN, Key::PAGE_DOWN},
    {7, Key::HOME, Key::HOME},
    {8, Key::END, Key::END},
    {17, Key::NEXT_WINDOW, Key::PREVIOUS_WINDOW},
    {18, Key::PREVIOUS_PAGE, Key::PREVIOUS_PAGE},
    {19, Key::NEXT_PAGE, Key::NEXT_PAGE},
    {21, Key::CLOSE_WINDOW, Key::CLOSE_WINDOW},
    {29, Key::PREVIOUS_WINDOW, Key::PREVIOUS_WINDOW},
    {32, Key::PREVIOUS_WINDOW, Key::PREVIOUS_WINDOW},
};

// The keys of "Escape [ letter" and "Escape O letter", modifiers aside;
// rxvt sends lower-case arrows with Shift or Ctrl held.
constexpr struct {
    char final_byte;
    Key key;
} lettered_keys[] = {
    {'A', Key::UP},    {'B', Key::DOWN}, {'C', Key::RIGHT},    {'D', Key::LEFT},
    {'H', Key::HOME},  {'F', Key::END},  {'a', Key::UP},       {'b', Key::DOWN},
    {'c', Key::RIGHT}, {'d', Key::LEFT}, {'Z', Key::BACK_TAB}, {'M', Key::RETURN},
};

// The keypad in keypad mode, "Escape O letter": its operators are their
// characters; its digit keys, which rxvt sends so with Num Lock off (and
// tmux from it), are the keys printed on them, as the keypad's corners
// are in the terminals' descriptions. Its centre and its 0 are no key.
constexpr struct {
    char final_byte;
    KeyPress key;
} keypad_keys[] = {
    {'k', U'+'},         {'m', U'-'},           {'j', U'*'},        {'o', U'/'},
    {'l', U','},         {'X', U'='},           {'w', Key::HOME},   {'x', Key::UP},
    {'y', Key::PAGE_UP}, {'t', Key::LEFT},      {'v', Key::RIGHT},  {'q', Key::END},
    {'r', Key::DOWN},    {'s', Key::PAGE_DOWN}, {'n', Key::DELETE},
};

// The numbers of a sequence's parameters; an empty one is 0.
std::vector<int> numbers_of(std::string_view parameters) {
    std::vector<int> numbers(1, 0);
    for (char c : parameters) {
        if (c == ';') {
            numbers.push_back(0);
        } else if (c >= '0' && c <= '9') {
            numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 100000);
        }
    }
    return numbers;
}

// xterm's modifier parameter (Shift is bit 0 of the number less one).
bool shift_held(const std::vector<int>& numbers) {
    return numbers.size() > 1 && numbers[1] > 1 && ((numbers[1] - 1) & 1) != 0;
}

std::optional<KeyPress> numbered_key(const std::vector<int>& numbers, bool shifted) {
    for (const auto& entry : numbered_keys) {
        if (entry.number == numbers[0]) {
            return shifted ? entry.shifted : entry.key;
        }
    }
    return std::nullopt;
}

std::optional<KeyPress> keypad_key(char final_byte) {
    for (const auto& entry : keypad_keys) {
        if (entry.final_byte == final_byte) {
            return entry.key;
        }
    }
    return std::nullopt;
}

std::optional<KeyPress> lettered_key(char final_byte) {
    for (const auto& entry : lettered_keys) {
        if (entry.final_byte == final_byte) {
            return entry.key;
        }
    }
    return std::nullopt;
}

// The key of a whole sequence, if it is one. `shift_3` tells "Escape O".
std::optional<KeyPress> sequence_key(bool shift_3, std::string_view parameters, char final_byte) {
    if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) {
        return std::nullopt;  // a private form: a report, no key
    }
    std::vector<int> numbers = numbers_of(parameters);
    bool rxvt_form = final_byte == '$' || final_byte == '^' || final_byte == '@';
    if (!shift_3 && (final_byte == '~' || rxvt_form)) {
        return numbered_key(numbers, shift_held(numbers) || final_byte == '$' || final_byte == '@');
    }
    if (shift_3) {
        if (std::optional<KeyPress> key = keypad_key(final_byte)) {
            return key;
        }
    }
    // st sends Delete as "Escape [ P" outside keypad mode ("Escape O P" is
    // F1, and with parameters it is F1 with modifiers).
    if (final_byte == 'P') {
        return !shift_3 && parameters.empty() ? std::optional<KeyPress>(Key::DELETE) : std::nullopt;
    }
    // Shift+Tab comes as "Escape [ Z" only, the keypad's Enter as "Escape O
    // M" only ("Escape [ M" with parameters is no key).
    if ((final_byte == 'Z' && shift_3) || (final_byte == 'M' && !shift_3)) {
        return std::nullopt;
    }
    return lettered_key(final_byte);
}

// rxvt ends its shifted keys with "$", which is an intermediate byte
// elsewhere; no key of any terminal has it in the middle.
bool is_final(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7e) || byte == '$'; }

bool is_parameter_or_intermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3f; }

// The key of a byte typed alone, if it is one (a NUL is none).
std::optional<KeyPress> byte_key(unsigned char byte) {
    if (byte == '\r' || byte == '\n') {
        return Key::RETURN;
    }
    if (byte == 0x7f || byte == 0x08) {
        return Key::BACKSPACE;
    }
    if (byte == 0) {
        return std::nullopt;
    }
    return KeyPress(byte);
}

// How many bytes the UTF-8 character that starts with `lead` takes; 0 for
// a byte that starts none.
std::size_t utf8_length(unsigned char lead) {
    if (lead >= 0xc2 && lead <= 0xdf) {
        return 2;
    }
    if (lead >= 0xe0 && lead <= 0xef) {
        return 3;
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        return 4;
    }
    return 0;
}

// The code point of the whole UTF-8 character at the start of `bytes`, or
// -1 when it is not one.
int utf8_character(std::string_view bytes) {
    std::size_t length = utf8_length(static_cast<unsigned char>(bytes[0]));
    if (length == 0 || bytes.size() < length) {
        return -1;
    }
    int value = static_cast<unsigned char>(bytes[0]) & (0x7f >> length);
    for (std::size_t i = 1; i < length; ++i) {
        unsigned char next = static_cast<unsigned char>(bytes[i]);
        if ((next & 0xc0) != 0x80) {
            return -1;
        }
        value = (value << 6) | (next & 0x3f);
    }
    constexpr int lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    bool surrogate = value >= 0xd800 && value <= 0xdfff;
    return value < lowest[length] || value > 0x10ffff || surrogate ? -1 : value;
}

void push_key(std::optional<KeyPress> key, std::vector<TerminalInput>* out) {
    if (key) {
        out->push_back({TerminalInput::KEY, *key, {}, 0, 0});
    }
}

}  // namespace

std::vector<char32_t> code_points(std::string_view bytes, Encoding encoding) {
    std::vector<char32_t> points;
    for (std::size_t at = 0; at < bytes.size();) {
        int character = encoding == Encoding::UTF8 ? utf8_character(bytes.substr(at)) : -1;
        if (character < 0) {
            points.push_back(static_cast<unsigned char>(bytes[at]));
            ++at;
        } else {
            points.push_back(static_cast<char32_t>(character));
            at += utf8_length(static_cast<unsigned char>(bytes[at]));
        }
    }
    return points;
}

void KeyDecoder::feed(std::string_view bytes, std::int64_t now, std::vector<TerminalInput>* out) {
    for (char byte : bytes) {
        take(static_cast<unsigned char>(byte), now, out);
    }
}

void KeyDecoder::wait_over(std::int64_t now, std::vector<TerminalInput>* out) {
    if (state_ == State::ESCAPE && !escape_sent_ && now - escape_at_ >= ESCAPE_WINDOW_MS) {
        send_escape(out);
    } else if (state_ == State::MOUSE && now - mouse_at_ > MOUSE_REPORT_MS) {
        drop_mouse_report(now, out);
    }
}

int KeyDecoder::wait_ms(std::int64_t now) const {
    std::int64_t until = 0;
    if (state_ == State::ESCAPE && !escape_sent_) {
        until = escape_at_ + ESCAPE_WINDOW_MS;
    } else if (state_ == State::MOUSE) {
        until = mouse_at_ + MOUSE_REPORT_MS + 1;
    } else {
        return -1;
    }
    return static_cast<int>(std::max<std::int64_t>(until - now, 0));
}

void KeyDecoder::take(unsigned char byte, std::int64_t now, std::vector<TerminalInput>* out) {
    switch (state_) {
        case State::TEXT: take_text(byte, now, out); break;
        case State::ESCAPE: take_after_escape(byte, now, out); break;
        case State::PASTE: take_in_paste(byte); break;
        case State::CONSOLE_F: state_ = State::TEXT; break;  // F1 to F5: nothing
        default: take_in_sequence(byte, now, out); break;
    }
    if (state_ == State::PASTE && paste_matched_ == PASTE_END.size()) {
        out->push_back({TerminalInput::PASTE, U'\0', code_points(paste_, encoding_), 0, 0});
        paste_.clear();
        paste_matched_ = 0;
        state_ = State::TEXT;
    }
}

void KeyDecoder::take_text(unsigned char byte, std::int64_t now, std::vector<TerminalInput>* out) {
    bool continues = !character_.empty() && (byte & 0xc0) == 0x80;
    if (!character_.empty() && !continues) {
        flush_character(out);
    }
    if (byte == ESC) {
        state_ = State::ESCAPE;
        escape_sent_ = false;
        escape_at_ = now;
    } else if (continues || (encoding_ == Encoding::UTF8 && utf8_length(byte) > 0)) {
        character_ += static_cast<char>(byte);
        if (character_.size() >= utf8_length(static_cast<unsigned char>(character_[0]))) {
            end_character(out);
        }
    } else if (encoding_ == Encoding::UTF8 || byte < 0x80 || byte >= 0xa0) {
        // Without UTF-8 a byte of 0x80 to 0x9f is a control, no character.
        push_key(byte_key(byte), out);
    }
}

void KeyDecoder::take_after_escape(unsigned char byte, std::int64_t now,
                                   std::vector<TerminalInput>* out) {
    if (byte == '[' || byte == 'O') {
        state_ = byte == '[' ? State::CONTROL : State::SHIFT_3;
        sequence_.clear();
        return;
    }
    bool waiting = !escape_sent_;
    state_ = State::TEXT;
    if (waiting && KeyPress(byte).is_ascii_letter_or_digit()) {
        out->push_back({TerminalInput::KEY, KeyPress(byte), {}, 0, 0, true});
        return;
    }
    if (waiting) {
        send_escape(out);
    }
    // A second Escape within the window is the Escape key at once; after
    // it, an Escape of its own.
    if (byte != ESC || !waiting) {
        take_text(byte, now, out);
    }
}

void KeyDecoder::take_in_sequence(unsigned char byte, std::int64_t now,
                                  std::vector<TerminalInput>* out) {
    if (state_ == State::MOUSE && (byte < 0x20 || now - mouse_at_ > MOUSE_REPORT_MS)) {
        drop_mouse_report(now, out);
        take(byte, now, out);
    } else if (state_ == State::MOUSE) {
        sequence_ += static_cast<char>(byte);
        if (sequence_.size() == 3) {
            end_mouse_report(out);
        }
    } else if (is_final(byte)) {
        end_sequence(byte, now, out);
    } else if (is_parameter_or_intermediate(byte)) {
        if (sequence_.size() <= SEQUENCE_LIMIT) {
            sequence_ += static_cast<char>(byte);
        }
    } else {
        // A control byte breaks the sequence off: it is nothing, the byte
        // counts on its own.
        state_ = State::TEXT;
        take_text(byte, now, out);
    }
}

void KeyDecoder::end_sequence(unsigned char final_byte, std::int64_t now,
                              std::vector<TerminalInput>* out) {
    bool control = state_ == State::CONTROL;
    state_ = State::TEXT;
    if (sequence_.size() > SEQUENCE_LIMIT) {
        return;
    }
    if (std::optional<KeyPress> key = described_key(control, final_byte)) {
        push_key(key, out);
    } else if (control && sequence_.empty() && final_byte == '[') {
        state_ = State::CONSOLE_F;
    } else if (control && sequence_.empty() && final_byte == 'M') {
        state_ = State::MOUSE;
        mouse_at_ = now;
    } else if (control && sequence_ == "200" && final_byte == '~') {
        state_ = State::PASTE;
    } else if (control && !sequence_.empty() && sequence_[0] == '<') {
        std::vector<int> numbers = numbers_of(std::string_view(sequence_).substr(1));
        if (final_byte == 'M' && numbers.size() == 3 && (numbers[0] & ~0x1c) == 0 &&
            numbers[1] > 0 && numbers[2] > 0) {
            out->push_back({TerminalInput::CLICK, U'\0', {}, numbers[1] - 1, numbers[2] - 1});
        }
    } else {
        push_key(sequence_key(!control, sequence_, static_cast<char>(final_byte)), out);
    }
    sequence_.clear();
}

// "Escape [ M" and three bytes: the button and the place, each plus 32.
void KeyDecoder::end_mouse_report(std::vector<TerminalInput>* out) {
    int button = static_cast<unsigned char>(sequence_[0]) - 32;
    int x = static_cast<unsigned char>(sequence_[1]) - 33;
    int y = static_cast<unsigned char>(sequence_[2]) - 33;
    if ((button & ~0x1c) == 0 && x >= 0 && y >= 0) {
        out->push_back({TerminalInput::CLICK, U'\0', {}, x, y});
    }
    sequence_.clear();
    state_ = State::TEXT;
}

void KeyDecoder::drop_mouse_report(std::int64_t now, std::vector<TerminalInput>* out) {
    std::string after = std::move(sequence_);
    sequence_.clear();
    state_ = State::TEXT;
    for (char byte : after) {
        take(static_cast<unsigned char>(byte), now, out);
    }
}

std::optional<KeyPress> KeyDecoder::described_key(bool control, unsigned char final_byte) const {
    std::string sequence = std::string("\x1b") + (control ? '[' : 'O') + sequence_;
    sequence += static_cast<char>(final_byte);
    for (const DescribedKey& described : described_) {
        if (described.bytes == sequence) {
            return described.key;
        }
    }
    return std::nullopt;
}

void KeyDecoder::take_in_paste(unsigned char byte) {
    if (byte == static_cast<unsigned char>(PASTE_END[paste_matched_])) {
        ++paste_matched_;
        return;
    }
    // What looked like the start of the end was pasted text.
    keep_pasted(PASTE_END.substr(0, paste_matched_));
    paste_matched_ = byte == ESC ? 1 : 0;
    if (byte != ESC) {
        char kept = static_cast<char>(byte);
        keep_pasted(std::string_view(&kept, 1));
    }
}

void KeyDecoder::keep_pasted(std::string_view bytes) {
    std::size_t room = PASTE_LIMIT - std::min(paste_.size(), PASTE_LIMIT);
    paste_ += bytes.substr(0, room);
}

void KeyDecoder::end_character(std::vector<TerminalInput>* out) {
    int character = utf8_character(character_);
    if (character < 0) {
        flush_character(out);
        return;
    }
    push_key(KeyPress(static_cast<char32_t>(character)), out);
    character_.clear();
}

void KeyDecoder::flush_character(std::vector<TerminalInput>* out) {
    for (char32_t point : code_points(character_, Encoding::BYTES)) {
        push_key(point, out);
    }
    character_.clear();
}

void KeyDecoder::send_escape(std::vector<TerminalInput>* out) {
    push_key(Key::ESCAPE, out);
    escape_sent_ = true;
}

}  // namespace intuition
