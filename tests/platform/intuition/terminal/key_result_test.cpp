// What each control does with a key while it has the focus: the keys it
// takes, and those it leaves to its window (Tab moves the focus, F7 and F8
// turn the pages, Ctrl-L draws again), which the window then handles.
#include <gtest/gtest.h>

#include "platform/intuition/terminal/gadgets.h"
#include "platform/intuition/terminal/keys.h"
#include "platform/intuition/terminal/listbrowser.h"
#include "terminal_fixture.h"

using namespace intuition;

namespace {

Object* a_button() { return NewButton(1, "_Go"); }
Object* a_field() { return NewString(2, 8, "ab", false, false); }
Object* a_number() { return NewInteger(3, 0, 9, 5); }
Object* a_checkbox() { return NewCheckBox(4, "On", false, false); }
Object* a_list() { return NewListBrowser(5, {{"Name", 100}}, true); }

TEST_F(TerminalTest, AControlTakesItsKeysAndLeavesTheWindowsKeys) {
    const struct {
        const char* control;
        Object* (*make)();
        int key;
        KeyResult expected;
    } cases[] = {
        {"button", a_button, KEY_RETURN, KeyResult::TAKEN},
        {"button", a_button, ' ', KeyResult::TAKEN},
        {"button", a_button, 'g', KeyResult::IGNORED},
        {"button", a_button, KEY_TAB, KeyResult::IGNORED},
        {"field", a_field, 'x', KeyResult::TAKEN},
        {"field", a_field, KEY_LEFT_ARROW, KeyResult::TAKEN},
        {"field", a_field, KEY_BACKSPACE_KEY, KeyResult::TAKEN},
        {"field", a_field, KEY_RETURN, KeyResult::TAKEN},
        {"field", a_field, KEY_TAB, KeyResult::IGNORED},
        {"field", a_field, KEY_BACK_TAB, KeyResult::IGNORED},
        {"field", a_field, KEY_CTRL_L, KeyResult::IGNORED},
        {"field", a_field, KEY_NEXT_PAGE, KeyResult::IGNORED},
        {"number", a_number, KEY_UP_ARROW, KeyResult::TAKEN},
        {"number", a_number, '7', KeyResult::TAKEN},
        {"number", a_number, KEY_PREVIOUS_PAGE, KeyResult::IGNORED},
        {"checkbox", a_checkbox, ' ', KeyResult::TAKEN},
        {"checkbox", a_checkbox, KEY_TAB, KeyResult::IGNORED},
        {"list", a_list, KEY_DOWN_ARROW, KeyResult::TAKEN},
        {"list", a_list, KEY_HOME_KEY, KeyResult::TAKEN},
        {"list", a_list, KEY_TAB, KeyResult::IGNORED},
        {"list", a_list, KEY_NEXT_PAGE, KeyResult::IGNORED},
    };
    for (const auto& c : cases) {
        Object* control = c.make();
        Object* window =
            NewWindowObject({"Keys", "", nullptr, nullptr}, NewLayout({}, {{control}}));
        ASSERT_NE(WM_OPEN(window), nullptr);
        EXPECT_EQ(control->key(c.key), c.expected) << c.control << " key " << c.key;
        DisposeObject(window);
    }
}

}  // namespace
