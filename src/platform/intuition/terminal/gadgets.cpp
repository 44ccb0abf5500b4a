// Buttons, text and number fields, checkboxes, labels, spaces and bevels.
#include "platform/intuition/terminal/gadgets.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/intuition/terminal/composed.h"
#include "platform/intuition/terminal/keys.h"
#include "platform/intuition/terminal/screen.h"
#include "platform/intuition/terminal/window_object.h"

namespace intuition {

namespace {

// The style of a control: reversed while it has the focus, dim while it is
// disabled.
unsigned control_style(const Object& control, unsigned plain) {
    // Disabled is tested first, so a disabled control is dim even while it has the focus.
    if (control.is_disabled()) {
        return DIM;
    }
    return control.has_focus() ? plain | REVERSE : plain;
}

// A character that a field takes as typed: no control character (C1's
// included, which is what Meta with a control key may send).
bool is_typed(char32_t character) {
    // Characters above 0xff pass too; TextField::insert then tries to compose them with the byte
    // before the cursor.
    return character >= 0x20 && (character < 0x7f || character >= 0xa0);
}

int digits_of(std::int32_t number) { return static_cast<int>(std::to_string(number).size()); }

}  // namespace

// --- Button ---------------------------------------------------------------

Button::Button(const char* marked_text) {
    // Reads up to the terminating zero, so `marked_text` must not be null. The first "_" with a
    // character after it is dropped and marks that character: "Sa_ve" gives the text "Save", index
    // 2 and shortcut 'v'. A later "_", or one at the very end, stays in the text.
    for (const char* c = marked_text; *c != '\0'; ++c) {
        if (*c == '_' && c[1] != '\0' && shortcut_index_ < 0) {
            shortcut_index_ = static_cast<int>(text_.size());
            shortcut_ = static_cast<char>(std::tolower(static_cast<unsigned char>(c[1])));
            continue;
        }
        text_ += *c;
    }
}

std::string Button::marked_text() const {
    std::string marked = text_;
    if (shortcut_index_ >= 0) {
        marked.insert(static_cast<std::size_t>(shortcut_index_), 1, '_');
    }
    return marked;
}

Size Button::minimum() const { return {static_cast<int>(text_.size()) + 4, 1}; }

// The label is centred along with its brackets, then moved past the "< ". With a width of 20 and
// the text "Save", the minimum is 8 and the label starts at place.x + 8.
int Button::label_x() const { return place.x + (place.width - minimum().width) / 2 + 2; }

void Button::draw(Canvas& canvas) const {
    unsigned style = control_style(*this, PLAIN);
    int x = label_x() - 2;
    bool enabled = !is_disabled();
    // A disabled button gets spaces for its brackets, so the label does not move when the state
    // changes.
    canvas.text(x, place.y, enabled ? "< " : "  ", style, 2);
    canvas.text(x + 2, place.y, text_, style, static_cast<int>(text_.size()));
    if (shortcut_index_ >= 0 && enabled) {
        canvas.text(x + 2 + shortcut_index_, place.y,
                    std::string_view(text_).substr(static_cast<std::size_t>(shortcut_index_), 1),
                    style | UNDERLINE, 1);
    }
    canvas.text(x + 2 + static_cast<int>(text_.size()), place.y, enabled ? " >" : "  ", style, 2);
}

KeyResult Button::key(KeyPress key) {
    if (key == Key::RETURN || key == ' ') {
        press();
        return KeyResult::TAKEN;
    }
    return KeyResult::IGNORED;
}

bool Button::cursor(int* x, int* y) const {
    *x = label_x();
    *y = place.y;
    return true;
}

void Button::click(int, int) {
    window->move_focus(this);
    press();
}

void Button::press() {
    if (is_disabled()) {
        return;
    }
    // The focused edit is ended before the button reports, so that digits typed in a number field
    // have become its number by then.
    window->end_focused_edit();
    report();
}

// --- Text field -----------------------------------------------------------

TextField::TextField(int max_chars, const char* text, FieldOptions options)
    : limit_(static_cast<std::size_t>(std::max(max_chars - 1, 0))),
      hidden_(options.hidden),
      reports_(options.reports) {
    // The limit is one less than `max_chars`, so 12 leaves room for 11 bytes; zero or less leaves
    // a field that holds nothing.
    set_bytes(text);
}

Size TextField::minimum() const {
    // One column more than the limit leaves a place for the cursor after the last byte; long
    // fields ask for no more than 12.
    return {static_cast<int>(std::min<std::size_t>(limit_ + 1, 12)), 1};
}

void TextField::set_bytes(const char* text) {
    std::string taken = text != nullptr ? text : "";
    // Line breaks go before the text is cut, so they use up none of the limit. The text is not
    // passed to accepts(), and it counts as unchanged: ending the edit afterwards reports only on
    // Return.
    std::erase_if(taken, [](char c) { return c == '\n' || c == '\r'; });
    if (taken.size() > limit_) {
        taken.resize(limit_);
    }
    bytes_ = taken;
    cursor_ = static_cast<int>(bytes_.size());
    changed_ = false;
}

void TextField::set_shown_bytes(const std::string& text) {
    bytes_ = text;
    cursor_ = static_cast<int>(bytes_.size());
}

void TextField::replace_typed(const std::string& text) {
    std::string typed;
    for (char c : text) {
        // Each byte is tried against what was taken so far, and a refused one is skipped without
        // ending the text: "1a2" becomes "12" in a number field with room for two digits. Unlike
        // set_bytes, the result counts as a change by the user.
        if (c != '\n' && c != '\r' && c != '\0' && typed.size() < limit_ && accepts(typed + c)) {
            typed += c;
        }
    }
    bytes_ = typed;
    cursor_ = static_cast<int>(bytes_.size());
    changed_ = true;
}

void TextField::end_edit(EditEnd how) {
    // The mark is cleared at once, so ending the edit again with nothing typed reports only on
    // Return. edit_ended() comes before the report, so the program finds a number field's number
    // already settled.
    bool changed = changed_;
    changed_ = false;
    edit_ended();
    if (reports_ && (changed || how == EditEnd::RETURN_PRESSED)) {
        report();
    }
}

bool TextField::accepts(const std::string&) const { return true; }

void TextField::insert(char32_t character) {
    if (character > 0xff) {
        compose(character);
        return;
    }
    // The change is made in a copy and taken only when it fits and is accepted; a refused
    // character leaves the bytes, the cursor and the changed mark as they were.
    std::string candidate = bytes_;
    candidate.insert(static_cast<std::size_t>(cursor_), 1, static_cast<char>(character));
    if (candidate.size() > limit_ || !accepts(candidate)) {
        return;
    }
    bytes_ = candidate;
    ++cursor_;
    changed_ = true;
}

void TextField::compose(char32_t mark) {
    // With the cursor at 0 this wraps to a huge index, which is harmless as it is used only when a
    // byte was composed, and that needs a cursor above 0. An "e" followed by U+0301 becomes the
    // byte 0xe9 in its place, so neither the length nor the cursor changes.
    std::size_t before = static_cast<std::size_t>(cursor_ - 1);
    std::optional<unsigned char> byte =
        cursor_ > 0 ? composed_byte(static_cast<unsigned char>(bytes_[before]), mark)
                    : std::nullopt;
    std::string candidate = bytes_;
    if (byte) {
        candidate[before] = static_cast<char>(*byte);
    }
    if (!byte || !accepts(candidate)) {
        refuse_character();
        return;
    }
    bytes_ = candidate;
    changed_ = true;
}

KeyResult TextField::key(KeyPress key) {
    int length = static_cast<int>(bytes_.size());
    if (key == Key::RETURN) {
        end_edit(EditEnd::RETURN_PRESSED);
    } else if (key == Key::LEFT) {
        cursor_ = std::max(cursor_ - 1, 0);
    } else if (key == Key::RIGHT) {
        cursor_ = std::min(cursor_ + 1, length);
    } else if (key == Key::HOME) {
        cursor_ = 0;
    } else if (key == Key::END) {
        cursor_ = length;
    } else if (key == Key::BACKSPACE && cursor_ > 0) {
        std::string candidate = bytes_;
        candidate.erase(static_cast<std::size_t>(cursor_ - 1), 1);
        if (accepts(candidate)) {
            bytes_ = candidate;
            --cursor_;
            changed_ = true;
        }
    } else if (key == Key::DELETE && cursor_ < length) {
        std::string candidate = bytes_;
        candidate.erase(static_cast<std::size_t>(cursor_), 1);
        if (accepts(candidate)) {
            bytes_ = candidate;
            changed_ = true;
        }
    } else if (is_typed(key.character())) {
        insert(key.character());
    } else {
        // Backspace at the start and Delete at the end erase nothing but still count as taken;
        // other keys are left to the caller.
        return key == Key::BACKSPACE || key == Key::DELETE ? KeyResult::TAKEN : KeyResult::IGNORED;
    }
    return KeyResult::TAKEN;
}

void TextField::paste(const std::vector<char32_t>& text) {
    for (char32_t character : text) {
        if (character == '\r' || character == '\n') {
            // The field has a single line, so a paste ends at its first line break and the rest is
            // dropped.
            return;
        }
        if (character == '\t') {
            insert(' ');
        } else if (is_typed(character)) {
            insert(character);
        }
    }
}

void TextField::settle_view() {
    // Scrolls just far enough to show the cursor. With a width of 10, room is 9, so a cursor at 20
    // gives a scroll of 12 and stands in column 8. The final clamp pulls the view back once the
    // text is shorter: at 14 bytes the scroll is at most 6.
    int room = std::max(place.width - 1, 1);
    if (cursor_ < scroll_) {
        scroll_ = cursor_;
    } else if (cursor_ >= scroll_ + room) {
        scroll_ = cursor_ - room + 1;
    }
    scroll_ = std::clamp(scroll_, 0, std::max(static_cast<int>(bytes_.size()) - room + 1, 0));
}

// The field's width is underlined; the focus shows as a mark in the column
// before it, so that moving the focus redraws two characters, not two
// fields.
void TextField::draw(Canvas& canvas) const {
    unsigned style = is_disabled() ? DIM : UNDERLINE;
    if (has_focus()) {
        canvas.text(place.x - 1, place.y, ">", PLAIN, 1);
    }
    // The bytes may have become fewer since the view was settled, and substr throws for a start
    // beyond the end.
    std::string shown =
        bytes_.substr(std::min<std::size_t>(static_cast<std::size_t>(scroll_), bytes_.size()));
    if (hidden_) {
        // One star for each byte keeps the cursor's column right.
        shown.assign(shown.size(), '*');
    }
    // A disabled field shows where it lies by a dotted line.
    canvas.fill(place.x, place.y, place.width, is_disabled() ? '.' : ' ', style);
    canvas.text(place.x, place.y, shown, style, place.width);
}

void TextField::click(int x, int) {
    window->move_focus(this);
    // Turns the column into a byte's index: with a scroll of 6, a click on the third column gives
    // 8. A click beyond the text puts the cursor at its end.
    cursor_ = std::clamp(scroll_ + x - place.x, 0, static_cast<int>(bytes_.size()));
}

bool TextField::cursor(int* x, int* y) const {
    *x = place.x + cursor_ - scroll_;
    *y = place.y;
    return true;
}

// --- Number field ---------------------------------------------------------

IntegerField::IntegerField(std::int32_t minimum, std::int32_t maximum, std::int32_t number)
    : TextField(12, "", FieldOptions{}), minimum_(minimum), maximum_(maximum), number_(minimum) {
    // The base field's 12 leaves 11 bytes, exactly the length of -2147483648.
    set_number(number);
}

Size IntegerField::minimum() const {
    // digits_of counts a minus sign too: a range of -5 to 100 gives 3 + 2 columns.
    return {std::max(digits_of(minimum_), digits_of(maximum_)) + 2, 1};
}

void IntegerField::set_number(std::int32_t number) {
    number_ = std::clamp(number, minimum_, maximum_);
    set_bytes(std::to_string(number_).c_str());
}

bool IntegerField::accepts(const std::string& candidate) const {
    // A sign is let through only when the range goes below zero. An empty text and a lone "-" are
    // accepted, since typing passes through them. The range itself is not tested here: with 0 to
    // 50, "99" can be typed and edit_ended() makes it 50.
    std::size_t start = !candidate.empty() && candidate[0] == '-' && minimum_ < 0 ? 1 : 0;
    if (candidate.size() - start >
        static_cast<std::size_t>(std::max(digits_of(minimum_), digits_of(maximum_)))) {
        return false;
    }
    return std::all_of(candidate.begin() + static_cast<long>(start), candidate.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The number typed, kept in the range; a field left empty or holding only
// a sign keeps the number it had.
void IntegerField::edit_ended() {
    const std::string& typed = bytes();
    if (!typed.empty() && typed != "-") {
        // Eleven digits can exceed 32 bits, so the value is read as long long and clamped before
        // it is narrowed.
        long long value = std::strtoll(typed.c_str(), nullptr, 10);
        number_ = static_cast<std::int32_t>(std::clamp<long long>(value, minimum_, maximum_));
    }
    set_shown_bytes(std::to_string(number_));
}

KeyResult IntegerField::key(KeyPress key) {
    if (key == Key::UP || key == Key::DOWN) {
        // What was typed is settled first, so the step starts from it: "42" typed over 7 goes to
        // 43 on Up. The sum is made in long long, so a step past the largest 32-bit number is
        // clamped and does not overflow.
        edit_ended();
        long long step = key == Key::UP ? 1 : -1;
        set_number(
            static_cast<std::int32_t>(std::clamp<long long>(number_ + step, minimum_, maximum_)));
        return KeyResult::TAKEN;
    }
    return TextField::key(key);
}

// --- Checkbox -------------------------------------------------------------

CheckBox::CheckBox(const char* text, bool checked, bool reports)
    : checked(checked), text(text), reports_(reports) {}

Size CheckBox::minimum() const { return {static_cast<int>(text.size()) + 4, 1}; }

void CheckBox::draw(Canvas& canvas) const {
    unsigned style = control_style(*this, PLAIN);
    canvas.text(place.x, place.y, checked ? "[x]" : "[ ]", style, 3);
    // The text starts after the three columns of the box and a gap; the focus reverses the box
    // alone.
    canvas.text(place.x + 4, place.y, text, is_disabled() ? DIM : PLAIN, place.width - 4);
}

KeyResult CheckBox::key(KeyPress key) {
    if (key == ' ') {
        toggle();
        return KeyResult::TAKEN;
    }
    return KeyResult::IGNORED;
}

void CheckBox::click(int, int) {
    window->move_focus(this);
    toggle();
}

bool CheckBox::cursor(int* x, int* y) const {
    *x = place.x + 1;
    *y = place.y;
    return true;
}

void CheckBox::toggle() {
    if (is_disabled()) {
        return;
    }
    // Changed before the report, so the program reads the new state when it hears of it.
    checked = !checked;
    if (reports_) {
        report();
    }
}

// --- Labels, spaces, bevels -----------------------------------------------

void Label::draw(Canvas& canvas) const {
    canvas.text(place.x, place.y, text, is_disabled() ? DIM : PLAIN, place.width);
}

void Bevel::draw(Canvas& canvas) const {
    canvas.horizontal_line(place.x, place.y, place.width, PLAIN);
}

// --- The interface --------------------------------------------------------

Object* NewButton(int id, const char* text) {
    Button* button = made<Button>(text);
    // A null from made goes on to the caller, and the id is then left unset; the other
    // constructors below do the same.
    if (button != nullptr) {
        button->id = id;
    }
    return button;
}

Object* NewString(int id, int max_chars, const char* text, FieldOptions options) {
    TextField* field = made<TextField>(max_chars, text, options);
    if (field != nullptr) {
        field->id = id;
    }
    return field;
}

Object* NewInteger(int id, std::int32_t minimum, std::int32_t maximum, std::int32_t number) {
    IntegerField* field = made<IntegerField>(minimum, maximum, number);
    if (field != nullptr) {
        field->id = id;
    }
    return field;
}

Object* NewCheckBox(int id, const char* text, CheckBoxOptions options) {
    CheckBox* box = made<CheckBox>(text, options.selected, options.reports);
    if (box != nullptr) {
        box->id = id;
    }
    return box;
}

Object* NewSpace() { return made<Space>(); }

Object* NewBevel() { return made<Bevel>(); }

void set_accessible_name(Object* gadget, const char* name) { gadget->name = name; }

void set_disabled(Object* gadget, bool disabled) {
    // Set before the window moves the focus away, so the gadget already counts as disabled by
    // then. A gadget that is in no window yet is only marked.
    gadget->disabled = disabled;
    if (disabled && gadget->window != nullptr) {
        gadget->window->move_focus_off(gadget);
    }
}

void set_text(Object* string_gadget, const char* text) {
    as_kind<TextField>(string_gadget)->set_bytes(text);
}

const char* text_of(Object* string_gadget) {
    // The pointer leads into the field's own string; copy the text if it is needed after the field
    // changes or is deleted.
    return as_kind<TextField>(string_gadget)->bytes().c_str();
}

void set_number(Object* integer_gadget, std::int32_t number) {
    as_kind<IntegerField>(integer_gadget)->set_number(number);
}

std::int32_t number_of(Object* integer_gadget) {
    return as_kind<IntegerField>(integer_gadget)->number();
}

// Sets the state without going through toggle(), so a change made by the program is not reported.
void set_checked(Object* checkbox, bool checked) { as_kind<CheckBox>(checkbox)->checked = checked; }

bool is_checked(Object* checkbox) { return as_kind<CheckBox>(checkbox)->checked; }

}  // namespace intuition
