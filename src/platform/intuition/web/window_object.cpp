/*
 * Keeps the list of open windows and, for each window, its focus, its requester and the record of
 * what the page was told. show, hide and raise change this state first and then send the page the
 * matching message. The title, the first focus and a requester are only stored here, with nothing
 * sent.
 */
#include "platform/intuition/web/window_object.h"

#include <algorithm>

#include "platform/intuition/as_kind.h"
#include "platform/intuition/focus_rules.h"
#include "platform/intuition/marked_text.h"
#include "platform/intuition/web/protocol.h"

namespace intuition {

namespace {

// Not owned: show adds a window and hide takes it out, so a pointer stays here only while its
// window is open.
std::vector<WindowObject*> windows_open;

}  // namespace

bool takes_focus(const Object* object) {
    switch (object->kind) {
        case Kind::CLICKTAB:
        case Kind::BUTTON:
        case Kind::STRING:
        case Kind::INTEGER:
        case Kind::CHECKBOX:
        case Kind::LISTBROWSER: return true;
        default: return false;
    }
}

namespace {

// The first control in `object` that the keyboard can reach now.
Object* first_control(Object* object) {
    for (Object* child : object->children) {
        if (object->kind == Kind::PAGES && object->page_index(child) != object->current) {
            continue;
        }
        // A tab strip is passed over, but the search still goes down into it, so a control on its
        // current page can be found.
        if (takes_focus(child) && child->kind != Kind::CLICKTAB && !child->is_disabled()) {
            return child;
        }
        if (Object* found = first_control(child)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

WindowObject::WindowObject(const WindowSpec& spec, int signal_bit)
    : Object(Kind::WINDOW), WindowCore(signal_bit) {
    text = spec.title;
}

WindowObject::~WindowObject() {
    // This has to happen here: by the time WindowCore's destructor runs, hide is pure virtual
    // again.
    if (is_open) {
        hide();
    }
}

Object* WindowObject::opening_focus() const {
    if (first_focus != nullptr && first_focus->is_shown() && !first_focus->is_disabled()) {
        return first_focus;
    }
    return first_control(const_cast<WindowObject*>(this));
}

void WindowObject::press_requester_button(int button) {
    has_requester = false;
    // An answer_id of 0 means that no answer is wanted. Otherwise the button is added to it: with
    // 40, button 2 reports 42.
    if (requester.answer_id != 0) {
        report_gadget_up(requester.answer_id + button);
    }
}

void WindowObject::move_focus_off(Object* disabled) {
    bool inside = false;
    // Walks up from the focus, so a disabled group counts as well as the control itself; without a
    // focus nothing moves.
    for (Object* at = focus; at != nullptr && !inside; at = at->parent) {
        inside = at == disabled;
    }
    if (!inside) {
        return;
    }
    Object* list = list_served_by(
        focus, [](Object* o) { return o->kind == Kind::LISTBROWSER && !o->is_disabled(); },
        [](Object* o) { return o->kind == Kind::PAGES; });
    if (list != nullptr) {
        focus = list;
    }
}

void WindowObject::show() {
    windows_open.push_back(this);
    focus = opening_focus();
    web::send_open(this);
}

void WindowObject::hide() {
    std::erase(windows_open, this);
    // A requester still up goes without an answer being reported.
    has_requester = false;
    focus = nullptr;
    sent.clear();
    web::send_close(this);
}

void WindowObject::raise() {
    auto at = std::find(windows_open.begin(), windows_open.end(), this);
    if (at != windows_open.end()) {
        windows_open.erase(at);
        // The last place is the front: raising A in A, B, C gives B, C, A.
        windows_open.push_back(this);
    }
    web::send_raise(this);
}

const std::vector<WindowObject*>& open_windows() { return windows_open; }

Object* NewWindowObject(const WindowSpec& spec, Object* root) {
    return new_window_object<WindowObject>(spec, root);
}

WindowCore* window_core(Object* window_object) { return as_kind<WindowObject>(window_object); }

void set_window_title(Object* window_object, const char* title) {
    as_kind<WindowObject>(window_object)->text = title;
}

void set_first_focus(Object* window_object, Object* gadget) {
    as_kind<WindowObject>(window_object)->first_focus = gadget;
}

void EasyRequest(Object* window_object, const char* title, const char* body, const char* buttons,
                 int answer_id) {
    WindowObject* window = as_kind<WindowObject>(window_object);
    // The title and body are copied into strings, so the caller's need not outlive the call.
    window->requester = Requester{title, body, split_buttons(buttons), answer_id};
    window->has_requester = true;
}

}  // namespace intuition
