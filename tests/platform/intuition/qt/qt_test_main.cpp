// The tests of the Qt backend run on Qt's offscreen platform, in one
// application that lives through every test.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/exec/signals.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    exec::install_break_handler();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
