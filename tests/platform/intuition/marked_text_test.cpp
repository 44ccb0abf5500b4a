// The marks of a control's text that every backend reads the same way.
#include <gtest/gtest.h>

#include "platform/intuition/marked_text.h"

using namespace intuition;

namespace {

TEST(MarkedText, RequesterButtonsAreApartByABar) {
    // Each bar parts two buttons and empty ones are kept, so "a||b" gives three and "" gives one.
    // The underscore stays in the text.
    const struct {
        const char* buttons;
        std::vector<std::string> split;
    } cases[] = {
        {"_Write Over|_Go Back", {"_Write Over", "_Go Back"}},
        {"_OK", {"_OK"}},
        {"", {""}},
        {"a||b", {"a", "", "b"}},
        {"a|", {"a", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(split_buttons(c.buttons), c.split) << c.buttons;
    }
}

TEST(MarkedText, TheLetterAfterTheFirstUnderscoreIsTheShortcut) {
    // The letter comes back in lower case, "Go _Back" giving 'b'. The result is 0 without an
    // underscore or with nothing after it.
    const struct {
        const char* marked;
        char letter;
    } cases[] = {
        {"_Save", 's'}, {"Go _Back", 'b'}, {"_a_b", 'a'}, {"None", 0}, {"End_", 0}, {"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shortcut_of(c.marked), c.letter) << c.marked;
    }
}

}  // namespace
