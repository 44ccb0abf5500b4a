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

// Builds one control of each kind, places it alone in a window, opens the window and hands the
// control a single key, then compares the KeyResult that comes back. The makers are plain
// functions so that the table can hold them as pointers, and each row gets a fresh control that no
// earlier key has touched. The key goes to the control itself and not through the window, so
// IGNORED is the control's own answer, before a window does anything with the key.
Object* a_button() { return NewButton(1, "_Go"); }
Object* a_field() { return NewString(2, 8, "ab", {}); }
Object* a_number() { return NewInteger(3, 0, 9, 5); }
Object* a_checkbox() { return NewCheckBox(4, "On", {}); }
Object* a_list() { return NewListBrowser(5, {{"Name", 100}}, true); }

TEST_F(TerminalTest, AControlTakesItsKeysAndLeavesTheWindowsKeys) {
    const struct {
        const char* control;
        Object* (*make)();
        KeyPress key;
        KeyResult expected;
    } cases[] = {
        {"button", a_button, Key::RETURN, KeyResult::TAKEN},
        {"button", a_button, ' ', KeyResult::TAKEN},
        {"button", a_button, 'g', KeyResult::IGNORED},
        {"button", a_button, Key::TAB, KeyResult::IGNORED},
        {"field", a_field, 'x', KeyResult::TAKEN},
        {"field", a_field, Key::LEFT, KeyResult::TAKEN},
        {"field", a_field, Key::BACKSPACE, KeyResult::TAKEN},
        {"field", a_field, Key::RETURN, KeyResult::TAKEN},
        {"field", a_field, Key::TAB, KeyResult::IGNORED},
        {"field", a_field, Key::BACK_TAB, KeyResult::IGNORED},
        {"field", a_field, Key::CTRL_L, KeyResult::IGNORED},
        {"field", a_field, Key::NEXT_PAGE, KeyResult::IGNORED},
        {"number", a_number, Key::UP, KeyResult::TAKEN},
        {"number", a_number, '7', KeyResult::TAKEN},
        {"number", a_number, Key::PREVIOUS_PAGE, KeyResult::IGNORED},
        {"checkbox", a_checkbox, ' ', KeyResult::TAKEN},
        {"checkbox", a_checkbox, Key::TAB, KeyResult::IGNORED},
        {"list", a_list, Key::DOWN, KeyResult::TAKEN},
        {"list", a_list, Key::HOME, KeyResult::TAKEN},
        {"list", a_list, Key::TAB, KeyResult::IGNORED},
        {"list", a_list, Key::NEXT_PAGE, KeyResult::IGNORED},
    };
    for (const auto& c : cases) {
        // A button ignores its own underlined letter as a plain key: 'g' on "_Go" is IGNORED,
        // while Return and Space press it.
        Object* control = c.make();
        Object* window =
            NewWindowObject({"Keys", "", nullptr, nullptr}, NewLayout({}, {{control}}));
        ASSERT_NE(WM_OPEN(window), nullptr);
        EXPECT_EQ(control->key(c.key), c.expected) << c.control << " key " << key_name(c.key);
        // The control is not disposed separately, as it went into the window's layout.
        DisposeObject(window);
    }
}

}  // namespace
