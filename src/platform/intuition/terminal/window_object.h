// A window object: a framed window of the terminal with its title, the
// root group inside, the control that has its keyboard focus, its queue of
// input and, at times, a requester over it.
#pragma once

#include <deque>
#include <string>

#include "platform/intuition/terminal/objects.h"
#include "platform/intuition/terminal/requester.h"
#include "platform/intuition/window_core.h"

struct panel;

namespace intuition {

class WindowObject : public Object, public WindowCore {
public:
    WindowObject(const WindowSpec& spec, int signal_bit);
    Kind kind() const override { return Kind::WINDOW; }
    ~WindowObject() override;

    Object* root() const { return children.front(); }
    // The controls that Tab stops at, in reading order.
    std::vector<Object*> focus_chain() const;
    bool has_focus(const Object* gadget) const;
    Object* focused() const { return focus_; }
    // Moves the focus to `gadget` (none: to no control); the control that
    // had it ends its edit first.
    void move_focus(Object* gadget);
    // Forward (1) or back (-1) along the focus chain.
    void step_focus(int direction);
    // The edit in the focused field ends (as when a button is pressed).
    void end_focused_edit();
    // `disabled` was disabled: where it or a control in it had the focus,
    // the focus goes to the list it serves.
    void move_focus_off(Object* disabled);
    // Keeps the focus on a control that can take it.
    void settle_focus();
    // The focus goes to the control set by set_first_focus, else to the
    // first control of the page shown.
    void focus_first_control();

    // The place on the screen (frame included), chosen when it opens or
    // the screen changes size.
    void place_on_screen(int screen_width, int screen_height);
    Size wanted_size() const;
    void draw_window(Canvas& canvas, bool active) const;
    // On the requester's chosen button while one is shown, else where the
    // focused control puts it; none without a focused control.
    bool cursor(int* x, int* y) const override;
    // The requester's button at (x, y) of the screen, or -1.
    int requester_button_at(int x, int y) const;
    // Presses the requester's button at `button`: the requester goes, and
    // the answer, when it was asked for, joins the window's input.
    void press_requester_button(int button);

    std::string title;
    Rect frame;  // on the screen
    panel* panel_ = nullptr;
    bool fills_screen = false;  // opened while no other window was
    bool has_requester = false;
    Requester requester;
    Object* first_focus = nullptr;

private:
    // Put on top of the screen's windows, with the focus on its first
    // control.
    void show() override;
    void hide() override;
    void raise() override;

    Object* focus_ = nullptr;
};

}  // namespace intuition
