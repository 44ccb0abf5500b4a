// The window geometry tests run on Qt's offscreen platform with the screen
// that QM_TEST_SCREEN names ("1366x768", the default "1280x1024") and the
// scale that QT_SCALE_FACTOR gives, with window frames, in one application.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdlib>

#include "platform/exec/signals.h"

namespace {

// The offscreen platform's configuration: one screen of that size.
QByteArray screen_configuration(const QString& size) {
    QStringList sides = size.split(QLatin1Char('x'));
    return QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "test",
        "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96,
        "dpr": 1}]})")
        .arg(sides.value(0), sides.value(1))
        .toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
    const char* size = std::getenv("QM_TEST_SCREEN");
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("screen.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(screen_configuration(QString::fromLatin1(
                                                size != nullptr ? size : "1280x1024"))) < 0) {
        return 1;
    }
    file.close();
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + path.toStdString()).c_str(), 1);
    QApplication application(argc, argv);
    exec::install_break_handler();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
