// A window object's input, shared by every drawing backend: the events a
// person's actions queued, in order, and the signal bit that tells Wait.
#pragma once

#include <cstdint>
#include <deque>

namespace intuition {

class InputQueue {
public:
    // Takes `signal_bit` (from exec::AllocSignal) and frees it when it goes.
    explicit InputQueue(int signal_bit);
    ~InputQueue();
    InputQueue(const InputQueue&) = delete;
    InputQueue& operator=(const InputQueue&) = delete;

    // Queues `event` and sets the signal.
    void queue(std::uint32_t event);
    // The oldest event, taken out of the queue, or 0 when none is left.
    std::uint32_t next();
    void drop();
    std::uint32_t signal_mask() const { return 1u << signal_bit_; }
    // How many events every queue has taken so far.
    static long queued_count() { return queued_; }

private:
    static inline long queued_ = 0;
    int signal_bit_;
    std::deque<std::uint32_t> events_;
};

}  // namespace intuition
