// Which values of a line the reader would take other than they are
// written: a number with other characters right behind it, a number its
// field cannot hold (it would wrap, or a control would bring it to its
// limit), a checkbox other than 0 or 1, and more values than the keyword
// takes. The strict read reports them; a tool that writes values can ask
// the same of a value before it writes it.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>

#include "model/basic_settings.h"
#include "model/entries.h"

// What one value of a line holds: a quoted text, a number with the range
// of its field, or a checkbox (0 or 1).
enum FieldKind { FIELD_QUOTED, FIELD_NUMBER, FIELD_CHECKBOX };

struct ValueField {
    FieldKind kind = FIELD_QUOTED;
    std::int64_t least = 0;  // numbers: the range the field holds
    std::int64_t most = 0;
};

// A number field that holds what the integer type `Number` holds.
template <class Number>
constexpr ValueField number_field() {
    return {FIELD_NUMBER, std::numeric_limits<Number>::min(), std::numeric_limits<Number>::max()};
}

inline constexpr ValueField QUOTED_FIELD = {FIELD_QUOTED};
inline constexpr ValueField CHECKBOX_FIELD = {FIELD_CHECKBOX, 0, 1};
inline constexpr ValueField PORT_FIELD = number_field<decltype(ServerNode::port)>();
inline constexpr ValueField PRIORITY_FIELD =
    number_field<decltype(std::declval<VHostNode>().priority())>();
inline constexpr ValueField ACCESS_LEVEL_FIELD =
    number_field<std::remove_extent_t<decltype(PathNode::level)>>();
inline constexpr ValueField USER_LEVEL_FIELD = number_field<decltype(UserNode::level)>();
inline constexpr ValueField USER_FLAGS_FIELD = number_field<decltype(UserNode::flags)>();

// The values that a keyword's line takes, in their order.
struct LineShape {
    static constexpr int MOST_FIELDS = 6;
    ValueField fields[MOST_FIELDS] = {};
    int count = 0;
};

// The value of setting `info`: its text, its number within its control's
// limits, or its checkbox.
ValueField setting_field(const SettingInfo& info);

// The line of setting `info`: its one value.
LineShape setting_line_shape(const SettingInfo& info);

enum ValueChange {
    VALUE_AS_WRITTEN,
    VALUE_FOLLOWED,      // a number with other characters right behind it
    VALUE_OUT_OF_RANGE,  // a number that its field cannot hold
    VALUE_NOT_CHECKBOX,  // a checkbox other than 0 or 1
    VALUE_MORE_VALUES,   // more values than the keyword takes
    VALUE_NOT_A_NUMBER,  // no number at all: the reader rejects the line
    VALUE_CUT,           // a quoted value cut to what its field holds, whose message
                         // (with the field's capacity) a strict read prints as it reads it
};

// How the reader would take the number `text` for `field` (a number or a
// checkbox): VALUE_AS_WRITTEN when it is an optionally negative decimal
// number in the field's range, ended by the text's end, a blank or a
// newline. `*end` is set to the character after its digits.
ValueChange number_change(const char* text, const ValueField& field, const char** end = nullptr);

// How the reader would take, for `field`, a number of `value` (its sign
// included) whose digits end right before `after`.
ValueChange number_change_of(std::int64_t value, const char* after, const ValueField& field);

// The words of a message about `change` of a value for `field`, as a
// strict read prints them with the file and the line; none for a value
// read as written or cut.
std::string value_change_text(ValueChange change, const ValueField& field);

// The changes of the values of a line, which start at `values` (right after
// the keyword), read as `shape` says; at most one per value and one for
// what follows the last. A value the reader rejects ends the list: the
// reader's own message says for the line.
struct LineChanges {
    static constexpr int MOST = LineShape::MOST_FIELDS + 1;
    ValueChange changes[MOST];       // the first `count` of them
    const ValueField* fields[MOST];  // the field of each, in the shape
    int count = 0;

    // Whether a number followed by other characters ended the list.
    bool ended() const { return count > 0 && changes[count - 1] == VALUE_FOLLOWED; }

    // Adds `change` of the next value, read for `field`, unless the list
    // has ended.
    void add(ValueChange change, const ValueField& field);

    // Adds, unless the list has ended, that more values follow the last one
    // when `rest`, what follows it, holds more than blanks.
    void add_rest(const char* rest);
};

LineChanges line_changes(const char* values, const LineShape& shape);
