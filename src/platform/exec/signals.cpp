#include "platform/exec/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace exec {

namespace {

std::uint32_t pending = 0;
std::uint32_t allocated = 0x0000ffff;  // bits 0 to 15 are the system's
bool port_fails = false;

int break_pipe[2] = {-1, -1};
EventPump event_pump = nullptr;

// The signals that end a program by default without reporting a fault.
constexpr int ENDING_SIGNALS[] = {SIGINT,  SIGHUP,  SIGTERM,   SIGQUIT, SIGPIPE,
                                  SIGALRM, SIGUSR1, SIGUSR2,   SIGPOLL, SIGPROF,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPWR,  SIGSTKFLT};

// The signals that report a fault: an abort (a failed allocation among its
// causes), a bad access, a bad instruction or a trap.
constexpr int FAULT_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// The stack the handler runs on, so that it runs after the stack
// overflowed too.
alignas(16) char handler_stack[65536];

constexpr int MOST_CLEANUPS = 8;
void (*cleanups[MOST_CLEANUPS])() = {};
std::atomic<int> cleanup_count = 0;

void on_interrupt(int) {
    char byte = 1;
    ssize_t ignored = write(break_pipe[1], &byte, 1);
    (void)ignored;
}

// Runs the cleanups, then ends the program by `signal` as it would have
// without this handler: the signal, blocked while the handler runs, is
// taken with its default action once it returns (a fault's instruction,
// run again, raises it anew), so that a core is made where one is wanted.
void on_ending(int signal) {
    int count = cleanup_count;
    for (int i = 0; i < count; ++i) {
        cleanups[i]();
    }
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
}

// Takes `signal` with on_ending when it still has its default action (a
// sanitizer's handler of a fault is left in place).
void end_with_cleanups(int signal) {
    struct sigaction before;
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler != SIG_DFL) {
        return;
    }
    struct sigaction action = {};
    action.sa_handler = on_ending;
    sigfillset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_ONSTACK;
    sigaction(signal, &action, nullptr);
}

// Every signal whose default action ends the program: the ending ones, the
// faults and the real-time signals.
void end_every_signal_with_cleanups() {
    stack_t stack = {};
    stack.ss_sp = handler_stack;
    stack.ss_size = sizeof handler_stack;
    sigaltstack(&stack, nullptr);
    for (int signal : ENDING_SIGNALS) {
        end_with_cleanups(signal);
    }
    for (int signal : FAULT_SIGNALS) {
        end_with_cleanups(signal);
    }
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) {
        end_with_cleanups(signal);
    }
}

// The break arrives through a pipe, so that the signal handler does
// nothing but write a byte; Wait turns it into the signal.
void take_breaks() {
    char bytes[64];
    while (read(break_pipe[0], bytes, sizeof bytes) > 0) {
        pending |= SIGBREAKF_CTRL_C;
    }
}

}  // namespace

void wait_for_readable(int fd) {
    pollfd watched = {fd, POLLIN, 0};
    while (poll(&watched, 1, -1) < 0 && errno == EINTR) {
    }
}

namespace {

// Without a backend's pump only a break can arrive.
void wait_for_input() {
    if (event_pump != nullptr) {
        event_pump(break_pipe[0]);
    } else {
        wait_for_readable(break_pipe[0]);
    }
}

// From now on `signal` sets SIGBREAKF_CTRL_C.
void break_on_signal(int signal) {
    struct sigaction action = {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

}  // namespace

void install_break_handler() {
    if (break_pipe[0] >= 0 || pipe2(break_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
        return;
    }
    break_on_signal(SIGINT);
    break_on_signal(SIGHUP);
    break_on_signal(SIGTERM);
}

void run_on_ending_signal(void (*cleanup)()) {
    int count = cleanup_count;
    if (count == MOST_CLEANUPS) {
        return;
    }
    cleanups[count] = cleanup;
    cleanup_count = count + 1;
    end_every_signal_with_cleanups();
}

bool break_pending() {
    pollfd watched = {break_pipe[0], POLLIN, 0};
    return (pending & SIGBREAKF_CTRL_C) != 0 ||
           (break_pipe[0] >= 0 && poll(&watched, 1, 0) > 0 && (watched.revents & POLLIN) != 0);
}

int AllocSignal() {
    for (int bit = 16; bit < 32; ++bit) {
        if ((allocated & (1u << bit)) == 0) {
            allocated |= 1u << bit;
            pending &= ~(1u << bit);
            return bit;
        }
    }
    return -1;
}

void FreeSignal(int bit) {
    if (bit >= 16 && bit < 32) {
        allocated &= ~(1u << bit);
        pending &= ~(1u << bit);
    }
}

void Signal(std::uint32_t bits) { pending |= bits; }

std::uint32_t Wait(std::uint32_t bits) {
    take_breaks();
    while ((pending & bits) == 0) {
        wait_for_input();
        take_breaks();
    }
    std::uint32_t received = pending & bits;
    pending &= ~received;
    return received;
}

MsgPort* CreateMsgPort() {
    if (port_fails) {
        port_fails = false;
        return nullptr;
    }
    int bit = AllocSignal();
    if (bit < 0) {
        return nullptr;
    }
    return new MsgPort{bit};
}

void DeleteMsgPort(MsgPort* port) {
    if (port != nullptr) {
        FreeSignal(port->signal_bit);
        delete port;
    }
}

void set_event_pump(EventPump pump) { event_pump = pump; }

void fail_next_message_port() { port_fails = true; }

}  // namespace exec
