#include "prefsfile/line_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files.h"
#include "platform/dos/dos.h"

namespace {

enum Piece { TEXT, QUOTED, UNQUOTED, NUMBER, END_LINE };

struct Step {
    Piece piece;
    std::string text;  // the number's digits for NUMBER
};

struct Case {
    const char* what;
    std::vector<Step> steps;
    std::string written;
    std::size_t longest;
};

void append(LineBlock& block, const Step& step) {
    switch (step.piece) {
        case TEXT: block.text(step.text); break;
        case QUOTED: block.quoted(step.text.c_str()); break;
        case UNQUOTED: block.unquoted(step.text.c_str()); break;
        case NUMBER: block.number(std::stol(step.text)); break;
        case END_LINE: block.end_line(); break;
    }
}

const std::string long_text(16380, 'a');  // nearly the block

const Case cases[] = {
    {"nothing", {}, "", 0},
    {"one_line", {{TEXT, "ab"}, {END_LINE, ""}}, "ab\n", 3},
    {"longest_in_the_middle",
     {{TEXT, "ab"}, {END_LINE, ""}, {TEXT, "abcde"}, {END_LINE, ""}, {TEXT, "a"}, {END_LINE, ""}},
     "ab\nabcde\na\n",
     6},
    {"last_line_without_newline",
     {{TEXT, "one"}, {END_LINE, ""}, {TEXT, "no newline at the end"}},
     "one\nno newline at the end",
     21},
    {"quoted_with_escapes",
     {{TEXT, "x "}, {QUOTED, "it's a\\b"}, {END_LINE, ""}},
     "x 'it\\'s a\\\\b'\n",
     15},
    {"newline_in_a_quoted_value",
     {{TEXT, "x "}, {QUOTED, "abc\nd"}, {END_LINE, ""}},
     "x 'abc\nd'\n",
     7},
    {"newlines_in_an_unquoted_value",
     {{TEXT, "# "}, {UNQUOTED, "a\n\nbcdefgh"}, {END_LINE, ""}},
     "# a\n\nbcdefgh\n",
     8},
    {"numbers",
     {{NUMBER, "0"},
      {TEXT, " "},
      {NUMBER, "9"},
      {TEXT, " "},
      {NUMBER, "10"},
      {TEXT, " "},
      {NUMBER, "-128"},
      {TEXT, " "},
      {NUMBER, "65535"},
      {END_LINE, ""}},
     "0 9 10 -128 65535\n",
     18},
    {"line_across_two_blocks",
     {{TEXT, "ab"},
      {END_LINE, ""},
      {TEXT, long_text},
      {QUOTED, "bcdefgh"},
      {END_LINE, ""},
      {TEXT, "c"},
      {END_LINE, ""}},
     "ab\n" + long_text + "'bcdefgh'\nc\n",
     16380 + 9 + 1},
    {"text_longer_than_two_blocks",
     {{TEXT, long_text + long_text + long_text}, {END_LINE, ""}},
     long_text + long_text + long_text + "\n",
     3 * 16380 + 1},
};

class LineBlockLines : public ::testing::TestWithParam<Case> {};

TEST_P(LineBlockLines, AreWrittenAsTheyAreAndMeasured) {
    TempDir dir;
    std::string path = dir.file("f");
    dos::File* file = dos::Open(path.c_str(), dos::MODE_NEWFILE);
    ASSERT_NE(file, nullptr);
    std::size_t longest = 0;
    {
        LineBlock block(file);
        for (const Step& step : GetParam().steps) {
            append(block, step);
        }
        longest = block.longest_line();
    }
    ASSERT_EQ(dos::Close(file), 1);
    EXPECT_EQ(read_file(path), GetParam().written);
    EXPECT_EQ(longest, GetParam().longest);

    LineBlock measured(nullptr);
    for (const Step& step : GetParam().steps) {
        append(measured, step);
    }
    EXPECT_EQ(measured.longest_line(), GetParam().longest) << "without a file";
}

INSTANTIATE_TEST_SUITE_P(Cases, LineBlockLines, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
