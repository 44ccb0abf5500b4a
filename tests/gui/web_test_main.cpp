// The window tests on the web backend: the page's lines are the test
// port's, and what the backend tells the page goes to a file that no one
// reads, so that every message is still made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/exec/signals.h"
#include "platform/intuition/web/web_testing.h"

int main(int argc, char** argv) {
    exec::install_break_handler();
    int page_input[2];
    if (pipe(page_input) != 0) {
        return 1;
    }
    intuition::use_page(page_input[0], open("/dev/null", O_WRONLY | O_CLOEXEC));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
