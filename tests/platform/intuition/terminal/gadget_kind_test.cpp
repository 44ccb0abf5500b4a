// A control reached with the gadget of another kind (a wrong gadget ID)
// stops the program at that call in the builds that check, instead of
// reading one control's memory as another's.
#include <gtest/gtest.h>

#include <functional>

#include "platform/intuition/intuition.h"

using namespace intuition;

namespace {

TEST(GadgetKindDeathTest, AControlOfAnotherKindStopsTheCall) {
#ifdef NDEBUG
    GTEST_SKIP() << "a build without assertions does not check the kind";
#else
    Library* library = OpenLibrary("intuition.library", 50);
    Object* string = NewString(1, 8, "", {});
    Object* number = NewInteger(2, 0, 9, 0);
    Object* check = NewCheckBox(3, "On", {});
    Object* button = NewButton(4, "_Go");
    const struct {
        const char* call;
        std::function<void()> wrong;
    } calls[] = {
        {"set_text on a checkbox", [&] { set_text(check, "x"); }},
        {"text_of on a button", [&] { text_of(button); }},
        {"set_number on a string field", [&] { set_number(string, 1); }},
        {"set_checked on a button", [&] { set_checked(button, true); }},
        {"is_checked on a string field", [&] { is_checked(string); }},
        {"labels_of on a checkbox", [&] { labels_of(check); }},
        {"WM_HANDLEINPUT on a button", [&] { WM_HANDLEINPUT(button); }},
    };
    for (const auto& c : calls) {
        EXPECT_DEATH(c.wrong(), "as_kind") << c.call;
    }
    // The right kinds pass the same check.
    set_text(string, "abc");
    EXPECT_STREQ(text_of(string), "abc");
    set_checked(check, true);
    EXPECT_TRUE(is_checked(check));
    for (Object* object : {string, number, check, button}) {
        DisposeObject(object);
    }
    CloseLibrary(library);
#endif
}

}  // namespace
