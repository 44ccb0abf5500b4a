// What the command line can name and change: the settings by their file
// keywords, the kinds of entries with the names that pick one out and the
// fields that each has, and the rule of each value: only what the reader
// reads back unchanged is taken (the strict read's rules of value_rules.h,
// and the capacity of each text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/basic_settings.h"
#include "prefsfile/value_rules.h"

enum EntryKind {
    KIND_INDEX,
    KIND_MIME,
    KIND_USER,  // a global user
    KIND_SERVER,
    KIND_VHOST,
    KIND_PATH,
    KIND_SERVER_USER,  // a user of one server
    KIND_COUNT
};

struct Field {
    const char* name;
    ValueField rule;       // a quoted text, a number with its range, a checkbox
    std::size_t capacity;  // a text's, terminating zero included
    bool secret;           // hidden unless asked for
};

inline constexpr int MOST_FIELDS = 6;

struct KindInfo {
    EntryKind kind;
    const char* word;        // as the command line names the kind
    const char* title;       // as messages name an entry of it
    const char* names_help;  // the names that pick one out, for the usage
    int name_count;          // how many names pick one out
    int field_count;
    Field fields[MOST_FIELDS];  // the first is the entry's own name
};

extern const KindInfo kind_table[KIND_COUNT];

// The kind named `word`, or none.
const KindInfo* kind_named(std::string_view word);

// The field `name` of `kind`, or none.
const Field* field_named(const KindInfo& kind, std::string_view name);

// The setting with the keyword `name`, or none.
const SettingInfo* setting_named(std::string_view name);

// The field that stands for a setting, for the value rules.
Field field_of(const SettingInfo& setting);

// A field's value: its text, or its number (a checkbox 0 or 1).
struct FieldValue {
    std::string text;
    std::int64_t number = 0;
};

// A field's value as an entry holds it, for reading: valid while the entry
// stays as it is.
struct FieldView {
    std::string_view text;
    std::int64_t number = 0;
};

// Why `text`, given on the command line for `field`, cannot be its value,
// or "" when it can; then `value` holds it. A number is decimal, with
// nothing behind it; a checkbox is 0 or 1.
std::string parse_field(const Field& field, std::string_view text, FieldValue* value);

// Why `value` cannot be the value of `field`, or "": a text too long for
// its field or holding a line break or a NUL, a number outside the field's
// range. The reader would read anything else back as it was written.
std::string check_field(const Field& field, const FieldValue& value);
