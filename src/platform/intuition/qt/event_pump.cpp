// The event pump that exec's Wait runs while the Qt application exists: Qt's
// events, with the break's file descriptor watched among them, and the
// person's input handed to the widgets one event a turn.
#include "platform/intuition/qt/event_pump.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWindow>
#include <deque>
#include <memory>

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

// A key, a click or a shortcut: what a person does, and what may queue a
// command.
bool is_deliberate(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::Shortcut: return true;
        default: return false;
    }
}

bool is_key(QEvent::Type type) { return type == QEvent::KeyPress || type == QEvent::KeyRelease; }

// Keys and clicks typed ahead are handled as if typed slowly: once one has
// reached the widgets in a turn of the pump, the ones after it wait for the
// next turn, which comes after the program has run the commands it queued.
// Keys then go to the window that has the keyboard by then. Keys that come
// after a window was opened wait until the window system has given it the
// keyboard (the window system sent them to the window that had it when they
// were typed), for a while at most.
class TypeAhead : public QObject {
public:
    void give_keys_to(QWindow* window) {
        opening_ = window;
        opened_.start();
        // Wakes the wait for the keyboard when it comes not.
        QTimer::singleShot(KEYBOARD_WAIT_MS, this, [] {});
    }

    bool eventFilter(QObject* receiver, QEvent* event) override {
        bool from_window_system = receiver->isWindowType() || event->type() == QEvent::Shortcut;
        if (!pumping_ || replaying_ || !from_window_system) {
            return false;
        }
        if (event->type() == QEvent::MouseButtonPress) {
            opening_ = nullptr;  // the person points at the window they mean
        }
        bool deliberate = is_deliberate(event->type());
        bool moving = event->type() == QEvent::MouseMove;
        // A key that the window system sent to another window than the one
        // just opened, which it has not given the keyboard yet.
        QWindow* opening = opening_window();
        bool astray = is_key(event->type()) && opening != nullptr && receiver != opening;
        if (held_.empty() && !(deliberate && delivered_) && !astray) {
            delivered_ = delivered_ || deliberate;
            return false;
        }
        if (!deliberate && !moving) {
            return false;
        }
        held_.push_back({receiver, std::unique_ptr<QEvent>(event->clone())});
        return true;
    }

    // One turn: the next input held back, or the events that come.
    void pump() {
        pumping_ = true;
        delivered_ = false;
        if (held_.empty()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        } else if (opening_window() != nullptr) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                            QEventLoop::WaitForMoreEvents);
        } else {
            // What the program's commands asked of the windows (one opened
            // takes the keyboard) comes first.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            deliver_held();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        pumping_ = false;
    }

private:
    struct Held {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
    };

    // The held events up to and with the next deliberate one.
    void deliver_held() {
        replaying_ = true;
        while (!held_.empty() && !delivered_) {
            Held next = std::move(held_.front());
            held_.pop_front();
            delivered_ = is_deliberate(next.event->type());
            QObject* receiver = receiver_of(next);
            if (receiver != nullptr) {
                QCoreApplication::sendEvent(receiver, next.event.get());
            }
        }
        replaying_ = false;
    }

    // The window just opened while the window system has not given it the
    // keyboard yet; none once it has it, is gone, or the wait is over.
    QWindow* opening_window() {
        bool settled = opening_ == nullptr || !opening_->isVisible() ||
                       QGuiApplication::focusWindow() == opening_ ||
                       opened_.hasExpired(KEYBOARD_WAIT_MS);
        if (settled) {
            opening_ = nullptr;
        }
        return opening_;
    }

    static QObject* receiver_of(const Held& held) {
        if (is_key(held.event->type()) && QGuiApplication::focusWindow() != nullptr) {
            return QGuiApplication::focusWindow();
        }
        return held.receiver.data();
    }

    // How long keys wait for a window just opened to get the keyboard.
    static const int KEYBOARD_WAIT_MS = 1500;

    QPointer<QWindow> opening_;
    QElapsedTimer opened_;
    std::deque<Held> held_;
    bool pumping_ = false;
    bool replaying_ = false;
    bool delivered_ = false;  // a deliberate input reached the widgets this turn
};

// The filter of the application that exists now.
TypeAhead& type_ahead() {
    static QPointer<QCoreApplication> filtered;
    static TypeAhead* filter = nullptr;
    if (filtered != QCoreApplication::instance()) {
        filtered = QCoreApplication::instance();
        filter = new TypeAhead;
        filter->setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    return *filter;
}

}  // namespace

void give_typed_keys_to(QWindow* window) { type_ahead().give_keys_to(window); }

void pump_qt_events(int wake) {
    if (QCoreApplication::instance() == nullptr) {
        exec::wait_for_readable(wake);
        return;
    }
    watch(wake);
    type_ahead().pump();
}

}  // namespace intuition
