// The rules by which a value is one the reader would take other than it is
// written, asked of a value alone, as a tool that writes values asks.
#include <gtest/gtest.h>

#include "prefsfile/value_rules.h"

namespace {

TEST(ValueRules, NumbersAgainstTheirFields) {
    const ValueField logsize = setting_field(*setting_info(GID_LOGSIZE));
    const struct {
        const char* text;
        ValueField field;
        ValueChange change;
    } cases[] = {
        {"80", PORT_FIELD, VALUE_AS_WRITTEN},
        {"65535", PORT_FIELD, VALUE_AS_WRITTEN},
        {"0", PORT_FIELD, VALUE_AS_WRITTEN},
        {"80 ", PORT_FIELD, VALUE_AS_WRITTEN},
        {"80\r\n", PORT_FIELD, VALUE_AS_WRITTEN},
        {"  80", PORT_FIELD, VALUE_AS_WRITTEN},
        {"65536", PORT_FIELD, VALUE_OUT_OF_RANGE},
        {"-1", PORT_FIELD, VALUE_OUT_OF_RANGE},
        {"4294967376", PORT_FIELD, VALUE_OUT_OF_RANGE},  // wraps to 80 in 32 bits
        {"99999999999999999999999", PORT_FIELD, VALUE_OUT_OF_RANGE},
        {"80x", PORT_FIELD, VALUE_FOLLOWED},
        {"80'", PORT_FIELD, VALUE_FOLLOWED},
        {"x", PORT_FIELD, VALUE_NOT_A_NUMBER},
        {"-", PORT_FIELD, VALUE_NOT_A_NUMBER},
        {"", PORT_FIELD, VALUE_NOT_A_NUMBER},
        {"-128", PRIORITY_FIELD, VALUE_AS_WRITTEN},
        {"128", PRIORITY_FIELD, VALUE_OUT_OF_RANGE},
        {"255", ACCESS_LEVEL_FIELD, VALUE_AS_WRITTEN},
        {"256", ACCESS_LEVEL_FIELD, VALUE_OUT_OF_RANGE},
        {"4194304", logsize, VALUE_AS_WRITTEN},
        {"4194305", logsize, VALUE_OUT_OF_RANGE},
        {"64k", logsize, VALUE_FOLLOWED},
        {"1", CHECKBOX_FIELD, VALUE_AS_WRITTEN},
        {"0", CHECKBOX_FIELD, VALUE_AS_WRITTEN},
        {"7", CHECKBOX_FIELD, VALUE_NOT_CHECKBOX},
        {"-1", CHECKBOX_FIELD, VALUE_NOT_CHECKBOX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(number_change(c.text, c.field), c.change)
            << "'" << c.text << "' in " << c.field.least << " to " << c.field.most;
    }
}

// A setting's field is the one its control keeps.
TEST(ValueRules, SettingsTakeTheirControlsLimits) {
    ValueField frequency = setting_field(*setting_info(GID_DYN_FREQUENCY));
    EXPECT_EQ(frequency.kind, FIELD_NUMBER);
    EXPECT_EQ(frequency.least, 10);
    EXPECT_EQ(frequency.most, 960);
    EXPECT_EQ(setting_field(*setting_info(GID_DYN_ACTIVE)).kind, FIELD_CHECKBOX);
    EXPECT_EQ(setting_field(*setting_info(GID_LOGDIR)).kind, FIELD_QUOTED);
}

}  // namespace
