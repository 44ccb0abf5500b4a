// The event pump that exec's Wait runs while the Qt application exists: Qt's
// events, with the break's file descriptor watched among them.
#include "platform/intuition/qt/event_pump.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include "platform/exec/signals.h"

namespace intuition {

namespace {

QSocketNotifier* wake_notifier = nullptr;

// The notifier only ends the wait; Wait reads what woke it.
void watch(int wake) {
    if (wake_notifier != nullptr || wake < 0) {
        return;
    }
    wake_notifier = new QSocketNotifier(wake, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(wake_notifier, &QObject::destroyed, [] { wake_notifier = nullptr; });
}

}  // namespace

void pump_qt_events(int wake) {
    if (QCoreApplication::instance() == nullptr) {
        exec::wait_for_readable(wake);
        return;
    }
    watch(wake);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

}  // namespace intuition
