#include "platform/intuition/qt/outside_close.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace intuition {

namespace {

struct Watched {
    QWidget* window;
    std::function<void()> lost;
};

// Watches the X server's notes of destroyed windows for the windows of the
// editor. Qt lets go of a lost window by destroying it once more, which the
// server answers with an error that says nothing new: that is left out.
class OutsideClose : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        auto* event = static_cast<xcb_generic_event_t*>(message);
        if (event->response_type == 0) {
            return lost_.count(reinterpret_cast<xcb_generic_error_t*>(event)->resource_id) > 0;
        }
        if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
            destroyed(reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window);
        }
        return false;
    }

    std::vector<Watched> watched;

private:
    void destroyed(xcb_window_t id) {
        for (const Watched& entry : watched) {
            if (entry.window->internalWinId() == id) {
                lost_.insert(id);
                QWidget* window = entry.window;
                QTimer::singleShot(0, window, [window] { let_go(window); });
            }
        }
    }

    // The widget makes a new native window when it is next shown.
    static void let_go(QWidget* window) {
        if (window->windowHandle() != nullptr) {
            window->windowHandle()->destroy();
        }
        for (const Watched& entry : filter().watched) {
            if (entry.window == window) {
                entry.lost();
            }
        }
    }

    std::set<std::uint32_t> lost_;

    QCoreApplication* installed_on_ = nullptr;

public:
    // The one filter, installed in the application that exists now.
    static OutsideClose& filter() {
        static OutsideClose the_filter;
        QCoreApplication* application = QCoreApplication::instance();
        if (the_filter.installed_on_ != application && application != nullptr) {
            application->installNativeEventFilter(&the_filter);
            the_filter.installed_on_ = application;
        }
        return the_filter;
    }
};

}  // namespace

void watch_outside_close(QWidget* window, std::function<void()> lost) {
    OutsideClose::filter().watched.push_back({window, std::move(lost)});
}

void forget_outside_close(QWidget* window) {
    std::vector<Watched>& watched = OutsideClose::filter().watched;
    watched.erase(std::remove_if(watched.begin(), watched.end(),
                                 [window](const Watched& entry) { return entry.window == window; }),
                  watched.end());
}

}  // namespace intuition
