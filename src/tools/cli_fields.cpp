/*
 * Holds the table of entry kinds and their fields, and the checks that a value must pass to go
 * into one. A word from the command line is looked up to a row, a field or a setting, and
 * parse_field then turns the text into a FieldValue under that field's rule. Settings go the same
 * way once field_of has given them a Field. check_field applies the same limits to a value that is
 * already parsed.
 */
#include "tools/cli_fields.h"

#include <charconv>
#include <cstring>

#include "model/entries.h"

namespace {

constexpr Field text_field(const char* name, std::size_t capacity, bool secret = false) {
    return {name, QUOTED_FIELD, capacity, secret};
}

constexpr Field number(const char* name, const ValueField& rule) { return {name, rule, 0, false}; }

// Port 0 is read as the automatic port, so a port the file keeps is 1 or more.
constexpr ValueField KEPT_PORT = {FIELD_NUMBER, 1, PORT_FIELD.most};

// Shared by both kinds of user, whose entries are read and set by the same code with these
// positions: name 0, password 1, level 2, flags 3.
constexpr Field USER_FIELDS[] = {
    text_field("name", capacity_of(&UserNode::name)),
    text_field("password", capacity_of(&UserNode::password), true),
    number("level", USER_LEVEL_FIELD),
    number("flags", USER_FLAGS_FIELD),
};

}  // namespace

// Rows stand in the order of EntryKind, as they are also picked by index. A new field needs its
// count raised and its position handled wherever entries are viewed, set and made.
const KindInfo kind_table[KIND_COUNT] = {
    {KIND_INDEX,
     "indexfile",
     "index file",
     "NAME",
     1,
     1,
     {text_field("name", capacity_of(&IndexNode::name))}},
    {KIND_MIME,
     "mimetype",
     "MIME type",
     "EXTENSION",
     1,
     2,
     {text_field("extension", capacity_of(&MimeNode::extension)),
      text_field("type", capacity_of(&MimeNode::type))}},
    {KIND_USER,
     "user",
     "user",
     "NAME",
     1,
     4,
     {USER_FIELDS[0], USER_FIELDS[1], USER_FIELDS[2], USER_FIELDS[3]}},
    {KIND_SERVER,
     "server",
     "server",
     "SERVER",
     1,
     2,
     {text_field("name", capacity_of(&ServerNode::name)), number("port", KEPT_PORT)}},
    {KIND_VHOST,
     "vhost",
     "virtual host",
     "SERVER PATTERN",
     2,
     2,
     {text_field("pattern", capacity_of(&VHostNode::pattern)), number("priority", PRIORITY_FIELD)}},
    {KIND_PATH,
     "path",
     "path",
     "SERVER PATTERN VIRTUAL",
     3,
     6,
     {text_field("virtual", capacity_of(&PathNode::virtual_path)),
      text_field("actual", capacity_of(&PathNode::actual_path)), number("read", ACCESS_LEVEL_FIELD),
      number("dirlist", ACCESS_LEVEL_FIELD), number("subdirs", ACCESS_LEVEL_FIELD),
      number("links", ACCESS_LEVEL_FIELD)}},
    {KIND_SERVER_USER,
     "server-user",
     "user",
     "SERVER NAME",
     2,
     4,
     {USER_FIELDS[0], USER_FIELDS[1], USER_FIELDS[2], USER_FIELDS[3]}},
};

const KindInfo* kind_named(std::string_view word) {
    for (const KindInfo& info : kind_table) {
        if (word == info.word) {
            return &info;
        }
    }
    return nullptr;
}

const Field* field_named(const KindInfo& kind, std::string_view name) {
    // Stops at field_count, because the unused rest of the array has null names, which must not be
    // compared.
    for (int i = 0; i < kind.field_count; ++i) {
        if (name == kind.fields[i].name) {
            return &kind.fields[i];
        }
    }
    return nullptr;
}

const SettingInfo* setting_named(std::string_view name) {
    for (const SettingInfo& info : setting_table) {
        if (name == info.keyword) {
            return &info;
        }
    }
    return nullptr;
}

Field field_of(const SettingInfo& setting) {
    return {setting.keyword, setting_field(setting), setting.capacity, setting.id == GID_DYN_PASS};
}

std::string parse_field(const Field& field, std::string_view text, FieldValue* value) {
    if (field.rule.kind == FIELD_QUOTED) {
        value->text = std::string(text);
        return check_field(field, *value);
    }
    // The copy gives number_change a text that ends in a zero, which a string_view does not
    // promise.
    std::string number(text);
    const char* end = nullptr;
    ValueChange change = number_change(number.c_str(), field.rule, &end);
    // A number that is fine by itself is still refused when something follows it, as the 'x' in
    // '80x'.
    if (change == VALUE_AS_WRITTEN && *end != '\0') {
        change = VALUE_FOLLOWED;
    }
    if (change != VALUE_AS_WRITTEN) {
        return value_change_text(change, field.rule);
    }
    std::from_chars(number.data(), end, value->number);
    return "";
}

std::string check_field(const Field& field, const FieldValue& value) {
    if (field.rule.kind == FIELD_QUOTED) {
        // The capacity counts the terminating zero: with 32, a text of 31 bytes passes and one of
        // 32 is refused.
        if (value.text.size() > field.capacity - 1) {
            return "Value of " + std::to_string(value.text.size()) + " bytes, longer than the " +
                   std::to_string(field.capacity - 1) + " its field holds";
        }
        // The length 2 is given because the literal would otherwise end at its NUL, and only line
        // breaks would be looked for.
        if (value.text.find_first_of(std::string_view("\n\0", 2)) != std::string::npos) {
            return "Line break or NUL byte in a value";
        }
        return "";
    }
    if (value.number < field.rule.least || value.number > field.rule.most) {
        return value_change_text(
            field.rule.kind == FIELD_CHECKBOX ? VALUE_NOT_CHECKBOX : VALUE_OUT_OF_RANGE,
            field.rule);
    }
    return "";
}
