// The protocol's JSON: what the page's lines may hold, and how the
// editor's bytes are written for the page.
#include <gtest/gtest.h>

#include "platform/intuition/web/json.h"

using namespace intuition::web;

namespace {

// Holds the JSON writer and reader to one mapping, in which a byte stands for the character of the
// same number, up to 255. json_text turns bytes into a quoted ASCII literal, and read_json_object
// turns a line into an optional set of named values, empty when the line is refused. A round trip
// through both comes first, then the reader alone, mostly in tables of cases.
TEST(JsonText, EveryByteIsWrittenAsASCIIAndReadBackAsItself) {
    const struct {
        std::string bytes;
        std::string written;
    } cases[] = {
        {"plain", "\"plain\""},
        {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
        {"caf\xe9 \xa9\xff", "\"caf\\u00e9 \\u00a9\\u00ff\""},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\\u007f\""},
        {"<img src=x onerror=alert(1)>", "\"<img src=x onerror=alert(1)>\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(json_text(c.bytes), c.written);
        auto read = read_json_object("{\"t\":" + c.written + "}");
        ASSERT_TRUE(read.has_value()) << c.written;
        EXPECT_EQ(read->at("t").text, c.bytes);
    }
}

TEST(JsonReader, TakesFlatObjectsOfTextsNumbersAndFlags) {
    auto read = read_json_object(
        R"( {"type":"row", "id":12,"row":-3,"on":true,"off":false,"t":"a\u00e9\nb\/"} )");
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->at("type").text, "row");
    EXPECT_EQ(read->at("id").number, 12);
    EXPECT_EQ(read->at("row").number, -3);
    EXPECT_TRUE(read->at("on").flag);
    EXPECT_FALSE(read->at("off").flag);
    EXPECT_EQ(read->at("t").text, "a\xe9\nb/");
}

TEST(JsonReader, CharactersOfUTF8AreTheirBytesAndThoseAbove255AreAQuestionMark) {
    const struct {
        const char* line;
        // One question mark stands for a whole character, whether it came as three bytes, four or
        // a surrogate pair. C3 A9 is (3 << 6) + 0x29 = 0xe9, which fits a byte.
        const char* text;
    } cases[] = {
        {"{\"t\":\"caf\xc3\xa9\"}", "caf\xe9"},  // U+00E9 in UTF-8
        {"{\"t\":\"\xe2\x82\xac\"}", "?"},       // the euro sign
        {"{\"t\":\"\xf0\x9f\x98\x80\"}", "?"},   // above the first plane
        {"{\"t\":\"\\ud83d\\ude00\"}", "?"},     // the same, escaped
        {"{\"t\":\"\\u20ac\"}", "?"},            //
    };
    for (const auto& c : cases) {
        auto read = read_json_object(c.line);
        ASSERT_TRUE(read.has_value()) << c.line;
        EXPECT_EQ(read->at("t").text, c.text) << c.line;
    }
}

TEST(JsonReader, RefusesWhatIsNoFlatObject) {
    // Valid JSON is refused too where the protocol has no use for it: nesting, null, fractions,
    // exponents, a 16-digit number. C0 AF is an overlong slash, ED A0 80 an encoded surrogate.
    const char* lines[] = {
        "",
        "[]",
        "{\"a\":1",
        "{\"a\":1} x",
        "{\"a\":{\"b\":1}}",
        "{\"a\":[1]}",
        "{\"a\":null}",
        "{\"a\":1.5}",
        "{\"a\":1e3}",
        "{\"a\":01}",
        "{\"a\":1234567890123456}",
        "{\"a\":1,\"a\":2}",
        "{\"a\":\"\\x\"}",
        "{\"a\":\"\\u12\"}",
        "{\"a\":\"\\ud83d\"}",
        "{\"a\":\"\x01\"}",
        "{\"a\":\"\xc3\"}",
        "{\"a\":\"\xc0\xaf\"}",
        "{\"a\":\"\xed\xa0\x80\"}",
        "{\"a\":\"\xff\"}",
        "{\"a\":tru}",
        "{a:1}",
        "{\"a\":1,}",
    };
    for (const char* line : lines) {
        EXPECT_FALSE(read_json_object(line).has_value()) << line;
    }
}

}  // namespace
