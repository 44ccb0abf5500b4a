// The window geometry tests run on Qt's offscreen platform with the screen
// that QM_TEST_SCREEN names ("1366x768", the default "1280x1024") and the
// scale that QT_SCALE_FACTOR gives, in one application: with window frames,
// or as under a window manager that tells no frame when QM_TEST_FRAMES is 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>
#include <string>

#include "platform/exec/signals.h"

namespace {

// The offscreen platform's configuration: one screen of that size.
QByteArray screen_configuration(const QString& size, bool frames) {
    QStringList sides = size.split(QLatin1Char('x'));
    return QStringLiteral(R"({"windowFrameMargins": %3, "screens": [{"name": "test",
        "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
        "dpr": 1}]})")
        .arg(sides.value(0), sides.value(1),
             frames ? QStringLiteral("true") : QStringLiteral("false"))
        .toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
    const char* size = std::getenv("QM_TEST_SCREEN");
    const char* frames = std::getenv("QM_TEST_FRAMES");
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    QByteArray configuration =
        screen_configuration(QString::fromLatin1(size != nullptr ? size : "1280x1024"),
                             frames == nullptr || std::string(frames) != "0");
    if (!file.open(QIODevice::WriteOnly) || file.write(configuration) < 0) {
        return 1;
    }
    file.close();
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path.toStdString()).c_str(), 1);
    QApplication application(argc, argv);
    exec::install_break_handler();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
