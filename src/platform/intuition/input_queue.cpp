/*
 * Keeps a window's events first in, first out, and sets the queue's signal with each one, so that
 * a Wait for it returns.
 */
#include "platform/intuition/input_queue.h"

#include "platform/exec/signals.h"

namespace intuition {

InputQueue::InputQueue(int signal_bit) : signal_bit_(signal_bit) {}

InputQueue::~InputQueue() { exec::FreeSignal(signal_bit_); }

void InputQueue::queue(std::uint32_t event) {
    ++queued_;
    events_.push_back(event);
    exec::Signal(signal_mask());
}

std::uint32_t InputQueue::next() {
    if (events_.empty()) {
        return 0;
    }
    std::uint32_t event = events_.front();
    events_.pop_front();
    return event;
}

// Leaves the signal as it is, so a later Wait may return with no event queued.
void InputQueue::drop() { events_.clear(); }

}  // namespace intuition
