// Text fields: the cut at capacity - 1 characters, the room a text takes in
// the model's memory, its reuse, and a set that runs out of memory.
#include <gtest/gtest.h>

#include <string>

#include "model/model.h"
#include "model_fixture.h"
#include "platform/exec/alloc.h"

namespace {

using Texts = ModelTest;

struct SetCase {
    std::size_t length;  // of the text set into a Text<128>
    std::size_t kept;    // characters it holds then
    std::size_t bytes;   // of the model's memory it takes
};

class TextSet : public ModelTest, public ::testing::WithParamInterface<SetCase> {};

TEST_P(TextSet, KeepsWhatFitsInTheRoomItTakes) {
    std::string text(GetParam().length, 'a');
    for (std::size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<char>('a' + i % 26);
    }
    std::size_t before = exec::live_block_bytes();
    Text<128> field;
    ASSERT_TRUE(field.set(text));
    EXPECT_EQ(field.c_str(), text.substr(0, GetParam().kept));
    EXPECT_EQ(field.length(), GetParam().kept);
    EXPECT_EQ(exec::live_block_bytes() - before, GetParam().bytes);
    field.release();
    EXPECT_TRUE(field.empty());
    EXPECT_EQ(exec::live_block_bytes(), before);
}

// Up to fifteen characters stay in the field; a block holds its size in two
// bytes, the text and its zero, rounded up to eight bytes.
INSTANTIATE_TEST_SUITE_P(Lengths, TextSet,
                         ::testing::Values(SetCase{0, 0, 0}, SetCase{1, 1, 0}, SetCase{15, 15, 0},
                                           SetCase{16, 16, 24}, SetCase{21, 21, 24},
                                           SetCase{22, 22, 32}, SetCase{127, 127, 136},
                                           SetCase{128, 127, 136}, SetCase{5000, 127, 136}));

TEST_F(Texts, ShortFieldsKeepTheirTextsInPlace) {
    std::size_t before = exec::live_block_bytes();
    Text<8> field;
    exec::fail_allocation(1);
    EXPECT_TRUE(field.set("abcdefghijklmnopqrstuvwxyz"));
    exec::fail_allocation(0);
    EXPECT_STREQ(field.c_str(), "abcdefg");
    EXPECT_EQ(exec::live_block_bytes(), before);
}

TEST_F(Texts, ASetAgainAndAgainTakesNoMoreThanItsLongestText) {
    std::size_t before = exec::live_block_bytes();
    long allocations = exec::live_allocations();
    Text<2048> field;
    for (int round = 0; round < 1000; ++round) {
        std::size_t length = static_cast<std::size_t>(round * 37 % 300);
        ASSERT_TRUE(field.set(std::string(length, 'x')));
        ASSERT_EQ(field.length(), length);
        ASSERT_LE(exec::live_block_bytes() - before, 304u) << round << ": the longest takes 304";
        ASSERT_LE(exec::live_allocations() - allocations, 1) << round;
    }
    field.release();
    EXPECT_EQ(exec::live_block_bytes(), before);
    EXPECT_EQ(exec::live_allocations(), allocations);
}

TEST_F(Texts, ATextSetFromAPartOfItself) {
    // In a block, from a block into the field, and in the field.
    const char* const starts[] = {"0123456789abcdefghijklmnopqrstuvwxyz", "0123456789abcdefgh",
                                  "0123456"};
    for (const char* start : starts) {
        Text<128> field;
        ASSERT_TRUE(field.set(start));
        std::string tail = std::string(start).substr(3);
        ASSERT_TRUE(field.set(field.c_str() + 3)) << start;
        EXPECT_EQ(field.c_str(), tail);
        ASSERT_TRUE(field.set(std::string_view(field.c_str(), 2))) << start;
        EXPECT_STREQ(field.c_str(), "34");
        field.release();
    }
}

TEST_F(Texts, ASetThatRunsOutOfMemoryKeepsTheText) {
    // A text in the field, and one in a block of its own.
    const char* const firsts[] = {"the first text", "a first text in a block"};
    for (const char* first : firsts) {
        Text<1024> field;
        ASSERT_TRUE(field.set(first));
        const char* place = field.c_str();
        exec::fail_allocation(1);
        EXPECT_FALSE(field.set("a longer text than the first one, in a block")) << first;
        EXPECT_STREQ(field.c_str(), first);
        EXPECT_EQ(field.c_str(), place);
        EXPECT_TRUE(field.set("shorter")) << "a text that fits its field takes no memory";
        EXPECT_TRUE(field.set("")) << "nor the empty text";
        exec::fail_allocation(0);
        EXPECT_TRUE(field.empty());
        field.release();
    }
}

}  // namespace
