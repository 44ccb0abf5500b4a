/*
 * Holds the opening and closing steps that window objects share, and forwards the calls made on an
 * Object to its core.
 */
#include "platform/intuition/window_core.h"

namespace intuition {

Window* WindowCore::open() {
    if (is_open) {
        raise();
        return &open_window_;
    }
    if (!window_may_open()) {
        return nullptr;
    }
    show();
    // Set after show(), so a gadget-up reported during it is not queued.
    is_open = true;
    return &open_window_;
}

void WindowCore::close() {
    if (is_open) {
        hide();
    }
    is_open = false;
    // Comes after hide(), so input queued there goes too.
    input.drop();
}

void WindowCore::report_gadget_up(int id) {
    if (is_open) {
        input.queue(WMHI_GADGETUP | static_cast<std::uint32_t>(id));
    }
}

Window* WM_OPEN(Object* object) { return window_core(object)->open(); }

void WM_CLOSE(Object* object) { window_core(object)->close(); }

std::uint32_t WM_HANDLEINPUT(Object* object) { return window_core(object)->input.next(); }

std::uint32_t sig_mask_of(Object* object) { return window_core(object)->signal_mask(); }

}  // namespace intuition
