// The window tests run on Qt's offscreen platform, in one application.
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
