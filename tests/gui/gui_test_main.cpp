// The window tests, on whichever backend the binary links: the editor's
// start-up opens the backend's display as the program does.
#include <gtest/gtest.h>

#include "platform/exec/signals.h"

int main(int argc, char** argv) {
    exec::install_break_handler();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
