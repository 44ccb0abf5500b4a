// The public screen is the page at the other end of standard input and
// output. The protocol's output keeps the standard output that the program
// was started with; the program's messages go to standard error from then
// on, so that no message breaks a line of the protocol.
#include "platform/intuition/web/screen.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string>

#include "platform/exec/signals.h"
#include "platform/intuition/backend.h"
#include "platform/intuition/public_screen.h"
#include "platform/intuition/web/protocol.h"
#include "platform/intuition/web/web_testing.h"

namespace intuition {

namespace {

// The longest line the page may send: more than any field's text escaped.
constexpr std::size_t LONGEST_LINE = 64 * 1024;

int chosen_input = -1;
int chosen_output = -1;
int page_input = -1;
bool taken = false;
bool input_ended = false;
// The start of a line not ended yet; `skipping` while a line too long is
// dropped up to its end.
std::string partial;
bool skipping = false;

// Standard output becomes the protocol's alone, once.
int protocol_output() {
    static int output = -1;
    if (output < 0) {
        output = dup(STDOUT_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
    }
    return output;
}

void take_page() {
    page_input = chosen_input >= 0 ? chosen_input : STDIN_FILENO;
    web::send_to(chosen_output >= 0 ? chosen_output : protocol_output());
    // A page gone while the editor writes to it ends the input, not the
    // program.
    std::signal(SIGPIPE, SIG_IGN);
    partial.clear();
    skipping = false;
    input_ended = false;
    taken = true;
    on_intuition_closed([] {
        exec::set_event_pump(nullptr);
        taken = false;
    });
    exec::set_event_pump(web::pump_events);
}

void end_input() {
    input_ended = true;
    exec::Signal(exec::SIGBREAKF_CTRL_C);
}

void take_bytes(const char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] != '\n') {
            if (!skipping && partial.size() < LONGEST_LINE) {
                partial += bytes[i];
            } else if (!skipping) {
                std::fprintf(stderr, "quillmarsh-prefs-web: a line longer than %zu bytes ignored\n",
                             LONGEST_LINE);
                partial.clear();
                skipping = true;
            }
            continue;
        }
        // A blank line is nothing: a page may send one to wake the editor.
        if (!skipping && !partial.empty()) {
            web::take_line(partial);
        }
        partial.clear();
        skipping = false;
    }
}

void read_page() {
    char bytes[8192];
    ssize_t count = read(page_input, bytes, sizeof bytes);
    if (count < 0 && (errno == EINTR || errno == EAGAIN)) {
        return;
    }
    if (count <= 0) {
        end_input();
        return;
    }
    take_bytes(bytes, static_cast<std::size_t>(count));
}

}  // namespace

namespace web {

void pump_events(int wake) {
    send_changes();
    if (output_lost() && !input_ended) {
        end_input();
    }
    if (input_ended) {
        exec::wait_for_readable(wake);
        return;
    }
    pollfd watched[] = {{page_input, POLLIN, 0}, {wake, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
        return;
    }
    if (watched[0].revents != 0) {
        read_page();
    }
}

}  // namespace web

// Standard output carries the protocol to the page, and what the program
// prints goes to standard error from then on.
bool screen_takes_output() { return true; }

Screen* LockPubScreen() {
    if (!screen_may_be_locked()) {
        return nullptr;
    }
    // A person at a terminal would get the protocol's lines: the page of
    // the web console starts this program, through pipes.
    if (!taken && chosen_output < 0 && (isatty(STDIN_FILENO) == 1 || isatty(STDOUT_FILENO) == 1)) {
        set_pubscreen_failure(
            "quillmarsh-prefs-web is started by the web console's page QuillMarsh Preferences; "
            "in a terminal, run quillmarsh-prefs-tui");
        return nullptr;
    }
    if (!taken) {
        take_page();
    }
    return public_screen();
}

void use_page(int input_fd, int output_fd) {
    chosen_input = input_fd;
    chosen_output = output_fd;
}

}  // namespace intuition
