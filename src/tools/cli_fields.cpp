#include "tools/cli_fields.h"

#include <charconv>
#include <cstring>
#include <limits>

#include "model/entries.h"

namespace {

template <class Number>
constexpr Field number_field(const char* name) {
    return {name,
            FIELD_NUMBER,
            0,
            std::numeric_limits<Number>::min(),
            std::numeric_limits<Number>::max(),
            false};
}

constexpr Field text_field(const char* name, std::size_t capacity, bool secret = false) {
    return {name, FIELD_TEXT, capacity, 0, 0, secret};
}

// Port 0 is read as the automatic port, so the file never holds it.
constexpr Field PORT_FIELD = {"port", FIELD_NUMBER, 0, 1, 65535, false};

constexpr Field USER_FIELDS[] = {
    text_field("name", capacity_of(&UserNode::name)),
    text_field("password", capacity_of(&UserNode::password), true),
    number_field<std::uint16_t>("level"),
    number_field<std::uint16_t>("flags"),
};

}  // namespace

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
     {text_field("name", capacity_of(&ServerNode::name)), PORT_FIELD}},
    {KIND_VHOST,
     "vhost",
     "virtual host",
     "SERVER PATTERN",
     2,
     2,
     {text_field("pattern", capacity_of(&VHostNode::pattern)),
      number_field<std::int8_t>("priority")}},
    {KIND_PATH,
     "path",
     "path",
     "SERVER PATTERN VIRTUAL",
     3,
     6,
     {text_field("virtual", capacity_of(&PathNode::virtual_path)),
      text_field("actual", capacity_of(&PathNode::actual_path)), number_field<std::uint8_t>("read"),
      number_field<std::uint8_t>("dirlist"), number_field<std::uint8_t>("subdirs"),
      number_field<std::uint8_t>("links")}},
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

Field setting_field(const SettingInfo& setting) {
    switch (setting.kind) {
        case SETTING_TEXT:
            return text_field(setting.keyword, setting.capacity, setting.id == GID_DYN_PASS);
        case SETTING_NUMBER:
            return {setting.keyword, FIELD_NUMBER, 0, setting.minimum, setting.maximum, false};
        case SETTING_CHECKBOX: return {setting.keyword, FIELD_CHECKBOX, 0, 0, 1, false};
    }
    return {};
}

std::string parse_field(const Field& field, std::string_view text, FieldValue* value) {
    if (field.type == FIELD_TEXT) {
        value->text = std::string(text);
        return check_field(field, *value);
    }
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value->number);
    if (text.empty() || error == std::errc::invalid_argument || stop != end) {
        return field.type == FIELD_CHECKBOX ? "takes 0 or 1" : "takes a whole number";
    }
    if (error == std::errc::result_out_of_range) {
        return check_field(field, FieldValue{"", field.maximum + 1});
    }
    return check_field(field, *value);
}

std::string check_field(const Field& field, const FieldValue& value) {
    if (field.type == FIELD_TEXT) {
        if (value.text.size() > field.capacity - 1) {
            return "is " + std::to_string(value.text.size()) + " bytes long, longer than the " +
                   std::to_string(field.capacity - 1) + " that it can hold";
        }
        if (value.text.find_first_of(std::string_view("\n\0", 2)) != std::string::npos) {
            return "cannot hold a line break or a NUL byte";
        }
        return "";
    }
    if (value.number < field.minimum || value.number > field.maximum) {
        if (field.type == FIELD_CHECKBOX) {
            return "takes 0 or 1";
        }
        return "takes " + std::to_string(field.minimum) + " to " + std::to_string(field.maximum);
    }
    return "";
}
