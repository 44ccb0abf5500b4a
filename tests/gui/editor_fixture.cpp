/*
 * Runs the editor inside the test process and feeds its loop with queued input. SetUp takes the
 * allocation baseline and sets the environment before start calls gui_init; TearDown shuts the
 * editor down and compares against that baseline. Queued input has no effect until a pass of the
 * loop takes it.
 */
#include "editor_fixture.h"

#include <sys/time.h>

#include <csignal>
#include <cstdlib>

#include "platform/dos/dos.h"
#include "platform/intuition/intuition.h"

namespace {

// The timer of pass_within breaks the wait as Ctrl-C does.
void break_on_alarm(int) { std::raise(SIGINT); }

// Fires once, as the interval stays zero: 1500 becomes 1 second and 500000 microseconds. Zero
// disarms the timer.
void set_alarm(int milliseconds) {
    itimerval timer = {};
    timer.it_value.tv_sec = milliseconds / 1000;
    timer.it_value.tv_usec = (milliseconds % 1000) * 1000;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

}  // namespace

void EditorTest::SetUp() {
    allocations_before_ = exec::live_allocations();
    setenv("QUILLMARSH_ENV", env_.path().c_str(), 1);
    setenv("QUILLMARSH_ENVARC", envarc_.path().c_str(), 1);
}

void EditorTest::TearDown() {
    // Set whatever gui_init returned, so a start-up that failed halfway is cleaned up and checked
    // for leaks too.
    if (started_) {
        gui_cleanup();
    }
    // Reset only after the shutdown, so that failures a test arranged do not reach the next test.
    exec::fail_allocation(0);
    intuition::fail_new_object(0);
    intuition::fail_window_open(0);
    intuition::fail_open_library(nullptr);
    intuition::fail_get_interface(nullptr);
    intuition::fail_screen(false);
    dos::fail_writes_after(-1);
    EXPECT_EQ(exec::live_allocations(), allocations_before_) << "entries leaked";
    EXPECT_EQ(intuition::live_objects(), 0) << "objects leaked";
    EXPECT_EQ(intuition::open_libraries(), 0) << "libraries left open";
    unsetenv("QUILLMARSH_ENV");
    unsetenv("QUILLMARSH_ENVARC");
}

std::string EditorTest::start(const char* prefs) {
    if (prefs != nullptr) {
        write_file(env_file(), prefs);
    }
    // The result travels through a member because messages_of returns the printed text.
    std::string printed = messages_of([this] { init_result_ = gui_init(); });
    started_ = true;
    if (init_result_ == 1) {
        start_loop();
    }
    return printed;
}

void EditorTest::gadget_up(WindowIndex window, GadgetId id) {
    // Event class and gadget id share one word, so an id must fit in the bits the class leaves
    // clear.
    intuition::queue_input(window_object(window),
                           intuition::WMHI_GADGETUP | static_cast<std::uint32_t>(id));
}

void EditorTest::close_gadget(WindowIndex window) {
    intuition::queue_input(window_object(window), intuition::WMHI_CLOSEWINDOW);
}

void EditorTest::pass_within(int milliseconds) {
    struct sigaction action = {};
    struct sigaction previous = {};
    action.sa_handler = break_on_alarm;
    sigemptyset(&action.sa_mask);
    // The handler must be in place before the timer starts and until it is disarmed, since an
    // unhandled SIGALRM ends the process.
    sigaction(SIGALRM, &action, &previous);
    set_alarm(milliseconds);
    run_pass();
    set_alarm(0);
    sigaction(SIGALRM, &previous, nullptr);
}

const void* EditorTest::entry_of(WindowIndex window) const {
    switch (window) {
        case WINDOW_SERVER: return slots().server.shown;
        case WINDOW_VHOST: return slots().vhost.shown;
        case WINDOW_PATH: return slots().path.shown;
        case WINDOW_USER: return slots().user.shown;
        default: return nullptr;
    }
}
