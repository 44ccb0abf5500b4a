/*
 * Keeps a terminal window's keyboard focus, places the window on the screen and draws it with its
 * requester. Moves along the controls rest on a list built afresh from the object tree at each
 * request, so it follows pages turned and gadgets disabled since. Every change of focus_ goes
 * through move_focus(), which ends the edit of the control left behind. Placement sets the frame
 * and arranges the root group inside it; drawing and the requester's hit test then read that
 * frame.
 */
#include "platform/intuition/terminal/window_object.h"

#include <algorithm>

#include "platform/intuition/focus_rules.h"
#include "platform/intuition/terminal/layout.h"
#include "platform/intuition/terminal/listbrowser.h"
#include "platform/intuition/terminal/screen.h"

namespace intuition {

namespace {

// Lists a control before those inside it. A child that is not visible is skipped with its whole
// subtree, while a disabled one is left out but its children are still walked.
void collect_focus(const Object* object, std::vector<Object*>* chain) {
    for (Object* child : object->children) {
        if (!object->is_visible_child(child)) {
            continue;
        }
        if (child->takes_focus() && !child->is_disabled()) {
            chain->push_back(child);
        }
        collect_focus(child, chain);
    }
}

}  // namespace

WindowObject::WindowObject(const WindowSpec& spec, int signal_bit)
    : WindowCore(signal_bit), title(spec.title) {}

WindowObject::~WindowObject() {
    if (is_open) {
        window_closed(this);
    }
}

std::vector<Object*> WindowObject::focus_chain() const {
    std::vector<Object*> chain;
    collect_focus(this, &chain);
    return chain;
}

// A window keeps focus_ while another window is active, so both tests are needed.
bool WindowObject::has_focus(const Object* gadget) const {
    return focus_ == gadget && active_window() == this;
}

void WindowObject::move_focus(Object* gadget) {
    if (gadget == focus_) {
        return;
    }
    // focus_ changes before focus_lost() runs, so code called from there already finds the new
    // control focused.
    Object* leaving = focus_;
    focus_ = gadget;
    if (leaving != nullptr) {
        leaving->focus_lost();
    }
}

void WindowObject::step_focus(int direction) {
    std::vector<Object*> chain = focus_chain();
    if (chain.empty()) {
        move_focus(nullptr);
        return;
    }
    auto at = std::find(chain.begin(), chain.end(), focus_);
    long count = static_cast<long>(chain.size());
    // With three controls and the focus on none of them, forward gives (-1 + 1 + 3) % 3 = 0, the
    // first, and back gives (0 - 1 + 3) % 3 = 2, the last. Adding count keeps the sum from going
    // negative.
    long index = at == chain.end() ? (direction > 0 ? -1 : 0) : at - chain.begin();
    move_focus(chain[static_cast<std::size_t>((index + direction + count) % count)]);
}

void WindowObject::end_focused_edit() {
    if (focus_ != nullptr) {
        focus_->focus_lost();
    }
}

void WindowObject::move_focus_off(Object* disabled) {
    bool inside = false;
    // Climbs from the focused control through its parents, so disabling a group counts for each
    // control in it.
    for (Object* at = focus_; at != nullptr && !inside; at = at->parent) {
        inside = at == disabled;
    }
    if (!inside) {
        return;
    }
    Object* list = list_served_by(
        focus_, [](Object* o) { return o->kind() == Kind::LISTBROWSER && !o->is_disabled(); },
        [](Object* o) { return o->kind() == Kind::PAGES; });
    if (list != nullptr) {
        move_focus(list);
    }
}

void WindowObject::settle_focus() {
    std::vector<Object*> chain = focus_chain();
    // No focus at all is never found in the chain either, so it too ends on the first control.
    if (std::find(chain.begin(), chain.end(), focus_) == chain.end()) {
        move_focus(chain.empty() ? nullptr : chain.front());
    }
}

// The control the window build chose, else the first control of the page,
// past the tab strips over it.
void WindowObject::focus_first_control() {
    std::vector<Object*> chain = focus_chain();
    if (std::find(chain.begin(), chain.end(), first_focus) != chain.end()) {
        move_focus(first_focus);
        return;
    }
    auto first = std::find_if(chain.begin(), chain.end(),
                              [](Object* control) { return control->kind() != Kind::CLICKTAB; });
    // A page with nothing but tab strips gives its first strip, an empty chain no focus.
    move_focus(first != chain.end() ? *first : chain.empty() ? nullptr : chain.front());
}

Size WindowObject::wanted_size() const {
    Size inner = root()->minimum();
    return {inner.width + 4, inner.height + 2};
}

void WindowObject::place_on_screen(int screen_width, int screen_height) {
    Size wanted = wanted_size();
    // On a 120x40 screen with 44x12 wanted, a window that fills the screen gets 100x30 at (10, 5),
    // another 56x12 at (32, 14).
    int width = std::min(std::max(wanted.width, fills_screen ? std::min(screen_width, 100) : 56),
                         screen_width);
    int height = std::min(std::max(wanted.height, fills_screen ? std::min(screen_height, 30) : 0),
                          screen_height);
    frame = {(screen_width - width) / 2, (screen_height - height) / 2, std::max(width, 1),
             std::max(height, 1)};
    // Relative to the frame's corner, with the same margins that wanted_size() adds.
    root()->arrange({2, 1, std::max(frame.width - 4, 0), std::max(frame.height - 2, 0)});
}

void WindowObject::draw_window(Canvas& canvas, bool active) const {
    root()->draw(canvas);
    Rect edge{0, 0, frame.width, frame.height};
    canvas.frame(edge, title, active ? BOLD | REVERSE : PLAIN);
    canvas.text(frame.width - 4, 0, "[x]", active ? BOLD : PLAIN, 3);
    if (!has_requester) {
        return;
    }
    requester.draw(canvas, frame, active);
}

bool WindowObject::cursor(int* x, int* y) const {
    if (has_requester) {
        return requester.cursor(frame, x, y);
    }
    return focus_ != nullptr && focus_->cursor(x, y);
}

int WindowObject::requester_button_at(int x, int y) const {
    return has_requester ? requester.button_at(frame, x - frame.x, y - frame.y) : -1;
}

void WindowObject::press_requester_button(int button) {
    // Only the flag is cleared, so answer_id can still be read below; with answer_id 200, button 1
    // reports 201.
    has_requester = false;
    if (requester.answer_id != 0) {
        report_gadget_up(requester.answer_id + button);
    }
}

Object* NewWindowObject(const WindowSpec& spec, Object* root) {
    return new_window_object<WindowObject>(spec, root);
}

WindowCore* window_core(Object* window_object) { return as_kind<WindowObject>(window_object); }

void set_window_title(Object* window_object, const char* title) {
    as_kind<WindowObject>(window_object)->title = title;
}

void set_first_focus(Object* window_object, Object* gadget) {
    as_kind<WindowObject>(window_object)->first_focus = gadget;
}

void WindowObject::show() {
    window_opened(this);
    focus_first_control();
}

void WindowObject::hide() {
    move_focus(nullptr);
    window_closed(this);
}

void WindowObject::raise() { raise_window(this); }

void EasyRequest(Object* window_object, const char* title, const char* body, const char* buttons,
                 int answer_id) {
    WindowObject* window = as_kind<WindowObject>(window_object);
    // A requester already shown is replaced without reporting an answer.
    window->requester = Requester(title, body, buttons, answer_id);
    window->has_requester = true;
}

}  // namespace intuition
