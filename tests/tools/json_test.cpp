// The JSON of the command line: every text of the file comes back byte for
// byte, valid UTF-8 goes out as it is and every other byte as \udcXX, and
// a malformed document is refused with its line and column.
#include "tools/json.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::string json_of(const std::string& bytes) {
    std::string out;
    json_append_string(&out, bytes);
    return out;
}

// The bytes that the JSON string `json` reads as, or "ERROR: message".
std::string read_back(const std::string& json) {
    // Only the text of the value is looked at, not its kind, so the rows pass documents that are
    // one string.
    JsonValue value;
    std::string error;
    if (!json_parse(json, &value, &error)) {
        return "ERROR: " + error;
    }
    return value.text;
}

// The name becomes part of the gtest test name, so it must be unique and made of letters, digits
// and underscores.
struct Written {
    const char* name;
    std::string bytes;
    std::string json;
};

class JsonWritten : public ::testing::TestWithParam<Written> {};

TEST_P(JsonWritten, GoesOutAsItShouldAndComesBack) {
    const Written& row = GetParam();
    EXPECT_EQ(json_of(row.bytes), row.json);
    EXPECT_EQ(read_back(row.json), row.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JsonWritten,
    ::testing::Values(Written{"plain", "index.html", "\"index.html\""},
                      Written{"quote_and_backslash", "it's \"a\" \\", "\"it's \\\"a\\\" \\\\\""},
                      Written{"controls", "a\x01\t\x7f", "\"a\\u0001\\u0009\\u007f\""},
                      Written{"utf8_two_three_four", "\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80",
                              "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\""},
                      Written{"latin1_byte", "caf\xe9", "\"caf\\udce9\""},
                      Written{"overlong_slash", "\xc0\xaf", "\"\\udcc0\\udcaf\""},
                      Written{"encoded_surrogate", "\xed\xa0\x80", "\"\\udced\\udca0\\udc80\""},
                      Written{"above_the_last_code_point", "\xf4\x90\x80\x80",
                              "\"\\udcf4\\udc90\\udc80\\udc80\""},
                      Written{"the_last_code_point", "\xf4\x8f\xbf\xbf", "\"\xf4\x8f\xbf\xbf\""},
                      Written{"sequence_cut_at_the_end", "x\xe2\x82", "\"x\\udce2\\udc82\""},
                      Written{"lone_continuation", "\x80", "\"\\udc80\""}),
    [](const ::testing::TestParamInfo<Written>& info) { return std::string(info.param.name); });

// Bytes start at 1 because the reader refuses NUL. The pairs cover a lead byte with and without a
// fitting continuation: c3 a9 stays as it is, c3 41 needs an escape for its first byte.
TEST(JsonBytes, EveryByteAndPairComesBack) {
    for (int first = 1; first < 256; ++first) {
        std::string one(1, static_cast<char>(first));
        ASSERT_EQ(read_back(json_of(one)), one) << first;
        for (int second = 1; second < 256; ++second) {
            std::string two = one + static_cast<char>(second);
            ASSERT_EQ(read_back(json_of(two)), two) << first << " " << second;
        }
    }
}

// Goes beyond pairs, to three and four byte sequences whole or broken among other bytes, and to
// the empty text. The fixed seed makes a failing text come up again on the next run.
TEST(JsonBytes, RandomTextsComeBack) {
    std::mt19937 random(31);
    std::uniform_int_distribution<int> byte(1, 255);
    std::uniform_int_distribution<int> length(0, 40);
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) {
            text.push_back(static_cast<char>(byte(random)));
        }
        ASSERT_EQ(read_back(json_of(text)), text);
    }
}

struct Read {
    const char* name;
    const char* json;
    std::string expected;  // the bytes, or "ERROR: ..."
};

class JsonRead : public ::testing::TestWithParam<Read> {};

TEST_P(JsonRead, ReadsOrSaysWhere) { EXPECT_EQ(read_back(GetParam().json), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Strings, JsonRead,
    ::testing::Values(
        Read{"surrogate_pair", "\"\\ud83d\\ude00\"", "\xf0\x9f\x98\x80"},
        Read{"escapes", "\"\\/\\b\\f\\n\\r\\t\\u00e9\"", "/\b\f\n\r\t\xc3\xa9"},
        Read{"high_surrogate_alone", "\"\\ud83dx\"",
             "ERROR: line 1, column 2: a high surrogate must be followed by a low one"},
        Read{"low_surrogate_alone", "\"\\udc41\"",
             "ERROR: line 1, column 2: a low surrogate without a high one"},
        Read{"nul", "\"\\u0000\"", "ERROR: line 1, column 2: a text cannot hold a NUL character"},
        Read{"raw_control", "\"a\tb\"",
             "ERROR: line 1, column 3: a control character in a string must be escaped"},
        Read{"raw_latin1", "\"\xe9\"",
             "ERROR: line 1, column 2: not UTF-8 (a byte of the file is written \\udcXX)"},
        Read{"unknown_escape", "\"\\x41\"", "ERROR: line 1, column 2: unknown escape in a string"},
        Read{"short_hex", "\"\\u12\"",
             "ERROR: line 1, column 2: \\u needs four hexadecimal digits"},
        Read{"unterminated", "\"abc", "ERROR: line 1, column 5: unterminated string"},
        Read{"columns_count_characters", "\n  \"\xc3\xa9\xc3\xa9\" x",
             "ERROR: line 2, column 8: text after the document"}),
    [](const ::testing::TestParamInfo<Read>& info) { return std::string(info.param.name); });

// The first number is exactly INT64_MIN and fits; the second is one more than INT64_MAX and does
// not. 1.0 and 1e2 have whole values, but a fraction or an exponent in the spelling is enough to
// make them not integral.
TEST(JsonDocument, NumbersKnowWhetherTheyAreWhole) {
    JsonValue value;
    std::string error;
    ASSERT_TRUE(
        json_parse("[-9223372036854775808, 9223372036854775808, 1.0, 1e2, 7]", &value, &error))
        << error;
    // Asserted, not expected, because the lines below index the items.
    ASSERT_EQ(value.items.size(), 5u);
    EXPECT_TRUE(value.items[0].integral);
    EXPECT_EQ(value.items[0].number, INT64_MIN);
    EXPECT_FALSE(value.items[1].integral);
    EXPECT_FALSE(value.items[2].integral);
    EXPECT_FALSE(value.items[3].integral);
    EXPECT_TRUE(value.items[4].integral);
    EXPECT_EQ(value.items[4].number, 7);
}

TEST(JsonDocument, NestingHasALimit) {
    JsonValue value;
    std::string error;
    // The error comes at column 66 of 100000, so the parser gives up near the limit and does not
    // go down through all the brackets.
    EXPECT_FALSE(json_parse(std::string(100000, '['), &value, &error));
    EXPECT_EQ(error, "line 1, column 66: nested too deeply");
}

}  // namespace
