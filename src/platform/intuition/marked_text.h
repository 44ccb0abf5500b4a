// The toolkit's marks in a control's text, read one way for every backend:
// "_" before a button's keyboard letter, and "|" between the buttons of a
// requester ("_Write Over|_Go Back").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace intuition {

// The buttons that `buttons` names, apart by "|", each as given (with its
// "_"); an empty text is one button without a text.
std::vector<std::string> split_buttons(std::string_view buttons);

// The letter after the first "_" of `marked`, in lower case; 0 for none.
char shortcut_of(std::string_view marked);

// A requester as the test port describes it: its title, its text and its
// buttons as given, apart by "|".
std::string requester_text(const std::string& title, const std::string& body,
                           const std::vector<std::string>& buttons);

// The place in `buttons` of the button `name` names; the last one (the one
// that Escape presses) when `name` is none or names no button.
std::size_t button_named(const std::vector<std::string>& buttons, const char* name);

}  // namespace intuition
