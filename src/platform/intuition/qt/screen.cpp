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

#include "platform/exec/signals.h"
#include "platform/intuition/backend.h"
#include "platform/intuition/intuition.h"
#include "platform/intuition/public_screen.h"
#include "platform/intuition/qt/event_pump.h"
#include "platform/intuition/qt/font_configuration.h"
#include "platform/intuition/qt/frame_style.h"

namespace intuition {

namespace {

bool x_reachable() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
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

// Qt ends the program when it cannot reach the display, so the display is
// tried first: X, or a Wayland compositor where that is asked for. Other
// platforms (such as offscreen) are taken as they are.
bool display_reachable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || platform[0] == '\0') {
        return x_reachable() || wayland_reachable();
    }
    if (std::strncmp(platform, "xcb", 3) == 0) {
        return x_reachable();
    }
    if (std::strncmp(platform, "wayland", 7) == 0) {
        return wayland_reachable();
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

Screen* LockPubScreen() {
    if (!screen_may_be_locked()) {
        return nullptr;
    }
    if (qApp == nullptr) {
        if (!display_reachable()) {
            return nullptr;
        }
        static int argc = 1;
        static char name[] = "quillmarsh-prefs";
        static char* argv[] = {name, nullptr};
        {
            FontConfigurationLoad fonts;
            new QApplication(argc, argv);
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
