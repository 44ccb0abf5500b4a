// A window object of the web backend: the root group inside, the control
// that the page focuses when it opens, at times a requester over it, and
// what the page was last told of each of its objects.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/intuition/web/objects.h"
#include "platform/intuition/window_core.h"

namespace intuition {

// A message box over a window: its buttons as given, "_" before a key.
struct Requester {
    std::string title;
    std::string body;
    std::vector<std::string> buttons;
    int answer_id = 0;
};

class WindowObject : public Object, public WindowCore {
public:
    WindowObject(const WindowSpec& spec, int signal_bit);
    ~WindowObject() override;

    Object* root() const { return children.front(); }
    // The control the page focuses when the window opens: the one that
    // set_first_focus chose, else the first enabled control shown that is
    // no tab strip; none without one.
    Object* opening_focus() const;
    // Presses the requester's button `button`: the requester goes, and the
    // answer, when it was asked for, joins the window's input.
    void press_requester_button(int button);
    // `disabled` was disabled: where it or a control in it had the focus,
    // the focus goes to the list it serves.
    void move_focus_off(Object* disabled);

    bool has_requester = false;
    Requester requester;
    Object* first_focus = nullptr;
    // The control that has the keyboard in the page, as the page tells it;
    // none before the window opens.
    Object* focus = nullptr;
    // What the page last had of each object (by handle): its state, and
    // a list browser's rows apart, which weigh far more than its selection
    // and change less often.
    struct Sent {
        std::string state;
        std::string rows;
    };
    std::unordered_map<long, Sent> sent;

private:
    void show() override;
    void hide() override;
    void raise() override;
};

// The window objects open now, in the order they opened.
const std::vector<WindowObject*>& open_windows();

}  // namespace intuition
