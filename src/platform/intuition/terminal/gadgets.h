// Buttons, text and number fields, checkboxes, labels, spaces and bevels.
#pragma once

#include <string>

#include "platform/intuition/terminal/objects.h"

namespace intuition {

class Button : public Object {
public:
    explicit Button(const char* marked_text);
    Kind kind() const override { return Kind::BUTTON; }

    Size minimum() const override;
    void draw(Canvas& canvas) const override;
    bool takes_focus() const override { return true; }
    KeyResult key(KeyPress key) override;
    void click(int x, int y) override;
    // On the first character of its label.
    bool cursor(int* x, int* y) const override;
    // The lower-case letter after "_", or 0.
    char shortcut() const { return shortcut_; }
    // The text with "_" before its shortcut letter, as it was given.
    std::string marked_text() const;
    // Pressed as a person does: the edit in the focused field ends first.
    void press();

private:
    // The column where its label starts.
    int label_x() const;

    std::string text_;
    int shortcut_index_ = -1;
    char shortcut_ = 0;
};

// A line of bytes edited in place; the number field is one too.
// How an edit in a field ended: Return reports even an unchanged text.
enum class EditEnd { RETURN_PRESSED, FOCUS_LEFT };

class TextField : public Object {
public:
    TextField(int max_chars, const char* text, FieldOptions options);
    Kind kind() const override { return Kind::STRING; }

    Size minimum() const override;
    // Scrolls the text so that the cursor stays in view.
    void settle_view() override;
    void draw(Canvas& canvas) const override;
    bool takes_focus() const override { return true; }
    void focus_lost() override { end_edit(EditEnd::FOCUS_LEFT); }
    KeyResult key(KeyPress key) override;
    void click(int x, int y) override;
    bool cursor(int* x, int* y) const override;
    // Inserted at the cursor as typed, up to the first line end; a Tab is
    // a space, other control characters are left out.
    void paste(const std::vector<char32_t>& text) override;

    // Set by the program: the edit starts afresh.
    void set_bytes(const char* text);
    const std::string& bytes() const { return bytes_; }
    // Replaces the text as typing does; the edit has not ended.
    void replace_typed(const std::string& text);
    // Return or the focus leaving ends the edit: a field that reports
    // queues its gadget-up when Return ended it or the text changed.
    void end_edit(EditEnd how);
    bool is_hidden() const { return hidden_; }
    bool reports() const { return reports_; }
    std::size_t limit() const { return limit_; }

protected:
    // Whether the field may hold `candidate`.
    virtual bool accepts(const std::string& candidate) const;
    virtual void edit_ended() {}
    void set_shown_bytes(const std::string& text);

private:
    // Inserts the byte of a typed character; one that has no byte in the
    // file's character set is composed or refused.
    void insert(char32_t character);
    // A combining mark: makes the character before the cursor the one it
    // composes to, or is refused when the character set has none.
    void compose(char32_t mark);

    std::string bytes_;
    std::size_t limit_;  // in bytes, without the terminating zero
    bool hidden_;
    bool reports_;
    bool changed_ = false;
    int cursor_ = 0;
    int scroll_ = 0;
};

class IntegerField : public TextField {
public:
    IntegerField(std::int32_t minimum, std::int32_t maximum, std::int32_t number);
    Kind kind() const override { return Kind::INTEGER; }

    Size minimum() const override;
    KeyResult key(KeyPress key) override;
    void set_number(std::int32_t number);
    std::int32_t number() const { return number_; }
    std::int32_t lowest() const { return minimum_; }
    std::int32_t highest() const { return maximum_; }

protected:
    bool accepts(const std::string& candidate) const override;
    void edit_ended() override;

private:
    std::int32_t minimum_;
    std::int32_t maximum_;
    std::int32_t number_;
};

class CheckBox : public Object {
public:
    CheckBox(const char* text, bool checked, bool reports);
    Kind kind() const override { return Kind::CHECKBOX; }

    Size minimum() const override;
    void draw(Canvas& canvas) const override;
    bool takes_focus() const override { return true; }
    KeyResult key(KeyPress key) override;
    void click(int x, int y) override;
    bool cursor(int* x, int* y) const override;
    // Toggled as a person does: reports when it reports.
    void toggle();

    bool reports() const { return reports_; }

    bool checked = false;
    std::string text;

private:
    bool reports_;
};

class Label : public Object {
public:
    explicit Label(const char* text) : text(text) {}
    Kind kind() const override { return Kind::LABEL; }
    Size minimum() const override { return {static_cast<int>(text.size()), 1}; }
    void draw(Canvas& canvas) const override;

    std::string text;
};

class Space : public Object {
public:
    Kind kind() const override { return Kind::SPACE; }
};

class Bevel : public Object {
public:
    Kind kind() const override { return Kind::BEVEL; }
    Size minimum() const override { return {0, 1}; }
    void draw(Canvas& canvas) const override;
};

}  // namespace intuition
