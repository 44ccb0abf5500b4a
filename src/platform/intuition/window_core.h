// What every backend's window object is apart from its drawing: the queue
// of its input with its signal bit, whether it is open, and the steps of
// opening, raising and closing it. A backend's window object derives from
// WindowCore and gives what it draws through the three hooks.
#pragma once

#include <cstdint>

#include "platform/exec/signals.h"
#include "platform/intuition/input_queue.h"
#include "platform/intuition/intuition.h"
#include "platform/intuition/object_count.h"

namespace intuition {

class WindowCore;

struct Window {
    WindowCore* core;
};

class WindowCore {
public:
    // Takes `signal_bit` (from exec::AllocSignal) for its input.
    explicit WindowCore(int signal_bit) : input(signal_bit) {}
    virtual ~WindowCore() = default;
    WindowCore(const WindowCore&) = delete;
    WindowCore& operator=(const WindowCore&) = delete;

    // Opens the window, or raises it when it is open already; none when
    // the open-failure switch says that this open fails.
    Window* open();
    // Closes the window (a closed one stays closed); its input goes.
    void close();
    // Queues a gadget-up of `id` while the window is open.
    void report_gadget_up(int id);
    // The signal that its input sets; 0 while it is closed.
    std::uint32_t signal_mask() const { return is_open ? input.signal_mask() : 0; }

    InputQueue input;
    bool is_open = false;

protected:
    // Draws the window on the screen, with the focus where it opens.
    virtual void show() = 0;
    // Takes the open window off the screen.
    virtual void hide() = 0;
    // Brings the open window in front of the others, with the keyboard.
    virtual void raise() = 0;

private:
    Window open_window_{this};
};

// The window core of a window object. Each backend defines it beside its
// NewWindowObject.
WindowCore* window_core(Object* window_object);

// A new window object of the backend's type `W`, made of `spec` and a signal
// bit of its own, holding `root`; none when `root` is none or no object or
// signal can be had, and then `root` is disposed.
template <class W, class Node>
W* new_window_object(const WindowSpec& spec, Node* root) {
    int bit = root != nullptr && object_may_be_made() ? exec::AllocSignal() : -1;
    if (bit < 0) {
        DisposeObject(root);
        return nullptr;
    }
    W* window = new W(spec, bit);
    window->adopt(root);
    window->set_window(window);
    return window;
}

}  // namespace intuition
