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

}  // namespace intuition
