#include <xcb/xcb.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>

#include "platform/intuition/intuition.h"

namespace intuition {

struct Screen {};

namespace {

bool screen_fails = false;
Screen the_screen;

// Qt ends the program when it cannot reach the display, so the display is
// tried first. Platforms other than X are taken as they are.
bool display_reachable() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && platform[0] != '\0' && std::strncmp(platform, "xcb", 3) != 0) {
        return true;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

}  // namespace

Screen* LockPubScreen() {
    if (screen_fails) {
        return nullptr;
    }
    if (qApp == nullptr) {
        if (!display_reachable()) {
            return nullptr;
        }
        static int argc = 1;
        static char name[] = "quillmarsh-prefs";
        static char* argv[] = {name, nullptr};
        QApplication* application = new QApplication(argc, argv);
        application->setProperty("qm_owned", true);
        QApplication::setApplicationName("quillmarsh-prefs");
        QApplication::setDesktopFileName("org.quillmarsh.Prefs");
    }
    return &the_screen;
}

void UnlockPubScreen(Screen*) {}

void fail_screen(bool fail) { screen_fails = fail; }

}  // namespace intuition
