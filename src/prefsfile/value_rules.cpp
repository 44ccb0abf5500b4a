#include "prefsfile/value_rules.h"

#include <algorithm>
#include <cstring>

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

const char* skip_blanks(const char* text) {
    while (is_blank(*text)) {
        ++text;
    }
    return text;
}

// Whether `c` ends the text of a line: its zero, or its newline.
bool ends_line(char c) { return c == '\0' || c == '\n'; }

// Whether `text` is where a line ends: its end, or its newline, with or
// without a carriage return before it.
bool is_line_end(const char* text) {
    return text[0] == '\0' || text[0] == '\n' ||
           (text[0] == '\r' && (text[1] == '\n' || text[1] == '\0'));
}

// Past every number a field holds, so that a longer one stays out of range
// however many digits it has.
constexpr std::int64_t BEYOND_ANY_FIELD = std::int64_t{1} << 40;

// The quoted value at `text` (after blanks) skipped as the reader reads it:
// a backslash takes the next character. None when the reader rejects it.
const char* skip_quoted(const char* text) {
    text = skip_blanks(text);
    if (*text != '\'') {
        return nullptr;
    }
    for (++text;; text += 2) {
        text += std::strcspn(text, "'\\\n");
        if (*text == '\'') {
            return text + 1;
        }
        if (ends_line(*text) || ends_line(text[1])) {
            return nullptr;
        }
    }
}

}  // namespace

ValueField setting_field(const SettingInfo& info) {
    switch (info.kind) {
        case SETTING_NUMBER: return {FIELD_NUMBER, info.minimum, info.maximum};
        case SETTING_CHECKBOX: return CHECKBOX_FIELD;
        case SETTING_TEXT: break;
    }
    return QUOTED_FIELD;
}

LineShape setting_line_shape(const SettingInfo& info) { return {{setting_field(info)}, 1}; }

ValueChange number_change(const char* text, const ValueField& field, const char** end) {
    text = skip_blanks(text);
    bool negative = *text == '-';
    if (negative) {
        ++text;
    }
    if (*text < '0' || *text > '9') {
        return VALUE_NOT_A_NUMBER;
    }
    std::int64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = std::min(value * 10 + (*text - '0'), BEYOND_ANY_FIELD);
    }
    if (end != nullptr) {
        *end = text;
    }
    return number_change_of(negative ? -value : value, text, field);
}

ValueChange number_change_of(std::int64_t value, const char* after, const ValueField& field) {
    if (!is_blank(*after) && !is_line_end(after)) {
        return VALUE_FOLLOWED;
    }
    if (value < field.least || value > field.most) {
        return field.kind == FIELD_CHECKBOX ? VALUE_NOT_CHECKBOX : VALUE_OUT_OF_RANGE;
    }
    return VALUE_AS_WRITTEN;
}

std::string value_change_text(ValueChange change, const ValueField& field) {
    switch (change) {
        case VALUE_FOLLOWED: return "Characters right after a number";
        case VALUE_OUT_OF_RANGE:
            return "Number outside " + std::to_string(field.least) + " to " +
                   std::to_string(field.most);
        case VALUE_NOT_CHECKBOX: return "Checkbox value other than 0 or 1";
        case VALUE_MORE_VALUES: return "More values than the keyword takes";
        case VALUE_NOT_A_NUMBER: return "Number expected";
        case VALUE_AS_WRITTEN:
        case VALUE_CUT: break;
    }
    return "";
}

void LineChanges::add(ValueChange change, const ValueField& field) {
    if (ended() || change == VALUE_AS_WRITTEN) {
        return;
    }
    changes[count] = change;
    fields[count++] = &field;
}

void LineChanges::add_rest(const char* rest) {
    if (!ended() && !is_line_end(skip_blanks(rest))) {
        // What follows the last value belongs to no field: its message
        // names none.
        add(VALUE_MORE_VALUES, QUOTED_FIELD);
    }
}

LineChanges line_changes(const char* values, const LineShape& shape) {
    LineChanges found;
    const char* at = values;
    for (int i = 0; i < shape.count && !found.ended(); ++i) {
        const ValueField& field = shape.fields[i];
        ValueChange change = VALUE_AS_WRITTEN;
        if (field.kind == FIELD_QUOTED) {
            at = skip_quoted(at);
            if (at == nullptr) {
                return found;
            }
        } else {
            change = number_change(at, field, &at);
        }
        if (change == VALUE_NOT_A_NUMBER) {
            return found;
        }
        found.add(change, field);
    }
    found.add_rest(at);
    return found;
}
