#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/dos/shown_name.h"
#include "platform/exec/signals.h"
#include "platform/intuition/backend.h"
#include "platform/intuition/intuition.h"
#include "platform/intuition/public_screen.h"
#include "platform/intuition/qt/backend_options.h"
#include "platform/intuition/qt/event_pump.h"
#include "platform/intuition/qt/font_configuration.h"
#include "platform/intuition/qt/frame_style.h"

namespace intuition {

namespace {

// What to use where the desktop editor finds no display.
const char* const USE_INSTEAD =
    "; use quillmarsh-prefs-tui in a terminal, or start this editor on a display";

// The X display asked for: -display, else DISPLAY; none when neither names one.
const char* x_display() {
    const char* display = kept_option("-display");
    if (display == nullptr) {
        display = std::getenv("DISPLAY");
    }
    return display != nullptr && display[0] != '\0' ? display : nullptr;
}

bool x_reachable() {
    const char* display = x_display();
    xcb_connection_t* connection = xcb_connect(display, nullptr);
    bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    if (!reachable) {
        set_pubscreen_failure(display == nullptr
                                  ? std::string("No display is set (DISPLAY)") + USE_INSTEAD
                                  : "The display '" + dos::shown_name(display) +
                                        "' cannot be opened" + USE_INSTEAD);
    }
    return reachable;
}

bool wayland_reachable() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* display = std::getenv("WAYLAND_DISPLAY");
    if (runtime == nullptr || display == nullptr || display[0] == '\0') {
        return false;
    }
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::string path = display[0] == '/' ? display : std::string(runtime) + "/" + display;
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int socket_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool reachable =
        connect(socket_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(socket_fd);
    return reachable;
}

bool wayland_reachable_or_said() {
    if (wayland_reachable()) {
        return true;
    }
    const char* display = std::getenv("WAYLAND_DISPLAY");
    set_pubscreen_failure(display == nullptr || display[0] == '\0'
                              ? std::string("No Wayland display is set (WAYLAND_DISPLAY)") +
                                    USE_INSTEAD
                              : "The Wayland display '" + dos::shown_name(display) +
                                    "' cannot be opened" + USE_INSTEAD);
    return false;
}

// Qt ends the program when it cannot reach the display, so the display is
// tried first: X, or a Wayland compositor where that is asked for. Other
// platforms (such as offscreen) are taken as they are.
// The platform asked for: -platform, else QT_QPA_PLATFORM. Each failure
// says why for pubscreen_failure.
bool display_reachable() {
    const char* platform = kept_option("-platform");
    if (platform == nullptr) {
        platform = std::getenv("QT_QPA_PLATFORM");
    }
    if (platform == nullptr || platform[0] == '\0') {
        if (x_reachable()) {
            return true;
        }
        bool wayland = wayland_reachable();
        if (wayland) {
            set_pubscreen_failure("");
        }
        return wayland;
    }
    if (std::strncmp(platform, "xcb", 3) == 0) {
        return x_reachable();
    }
    if (std::strncmp(platform, "wayland", 7) == 0) {
        return wayland_reachable_or_said();
    }
    return true;
}

void close_application() { delete qApp; }

// The editor's icon at each size it is drawn at. Each is read as the PNG it
// is, without asking the image plugins, which Qt would load to guess.
QIcon editor_icon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QImageReader reader(QStringLiteral(":/icons/%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

}  // namespace

// What the program prints goes to its standard output, beside the windows.
bool screen_takes_output() { return false; }

Screen* LockPubScreen() {
    if (!screen_may_be_locked()) {
        return nullptr;
    }
    if (qApp == nullptr) {
        if (!display_reachable()) {
            return nullptr;
        }
        static int argc = kept_argument_count();
        {
            FontConfigurationLoad fonts;
            new QApplication(argc, kept_arguments());
        }
        QApplication::setApplicationName("quillmarsh-prefs");
        QApplication::setDesktopFileName("org.quillmarsh.Prefs");
        QApplication::setWindowIcon(editor_icon());
        use_frame_style();
        // The application made here goes with intuition.library.
        on_intuition_closed(close_application);
    }
    exec::set_event_pump(pump_qt_events);
    return public_screen();
}

}  // namespace intuition
