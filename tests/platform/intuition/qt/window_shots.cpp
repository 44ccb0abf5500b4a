// window-shots DIR [dark]: starts the editor on the file in use (which
// holds a server with a path and a user), opens each property window for
// the first entry of its kind, and saves a picture of
// each of the five windows in DIR. With "dark", under a dark palette, as a
// dark desktop theme gives one.
#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QTabWidget>
#include <QWidget>
#include <cstdio>
#include <cstring>
#include <string>

#include "gui/event_loop.h"
#include "gui/gui_state.h"
#include "gui/startup.h"
#include "gui/window_protocol.h"
#include "model/model.h"
#include "platform/intuition/qt/widget_of.h"

namespace {

QPalette dark_palette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(45, 45, 48));
    palette.setColor(QPalette::WindowText, QColor(230, 230, 230));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::AlternateBase, QColor(45, 45, 48));
    palette.setColor(QPalette::Text, QColor(230, 230, 230));
    palette.setColor(QPalette::Button, QColor(55, 55, 58));
    palette.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    // The calls without a group set a colour for all groups, so the disabled greys must come after
    // them or be overwritten.
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    return palette;
}

void save(WindowIndex window, const std::string& path) {
    QWidget* widget = intuition::widget_of(window_object(window));
    // Lets pending events, such as layout after opening or a tab change, run before the picture is
    // taken.
    QApplication::processEvents();
    if (!widget->grab().save(QString::fromStdString(path))) {
        // A failed picture is only reported: the others are still taken and the exit code stays 0.
        std::fprintf(stderr, "window-shots: cannot write %s\n", path.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "Usage: window-shots DIR [dark]\n");
        return 64;
    }
    // Both arguments are read before QApplication is built, since it removes the options it knows
    // from argv; DIR must therefore come first.
    std::string dir = argv[1];
    bool dark = argc > 2 && std::strcmp(argv[2], "dark") == 0;
    QApplication application(argc, argv);
    if (dark) {
        // Fusion draws with the palette's colours, which native styles may ignore. The style is
        // set first because changing it can reset the palette.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        QApplication::setPalette(dark_palette());
    }
    if (gui_init() == 0) {
        // Cleanup also follows a failed start, to release what was set up before the failure.
        gui_cleanup();
        return 1;
    }
    start_loop();
    ServerNode* server = exec::first<ServerNode>(model().servers);
    VHostNode* host = exec::first<VHostNode>(server->vhosts());
    // Passes over hosts without a path: with none under the first and one under the second, it
    // stops at the second. The first server must have a host with a path, as nothing else ends the
    // walk.
    while (exec::first<PathNode>(host->paths()) == nullptr) {
        host = exec::next(host);
    }
    open_server_window(server);
    open_vhost_window(host);
    open_path_window(exec::first<PathNode>(host->paths()));
    open_user_window(exec::first<UserNode>(server->users()));
    // Indexed by WindowIndex below, so the names must keep the order of that enum.
    const char* names[WINDOW_COUNT] = {"main", "server", "vhost", "path", "user"};
    for (int w = 0; w < WINDOW_COUNT; ++w) {
        save(static_cast<WindowIndex>(w), dir + "/" + names[w] + ".png");
    }
    // The main window's first picture shows the tab it started on; two more pages are brought to
    // the front for pictures of their own.
    static_cast<QTabWidget*>(intuition::widget_of(gadget(GID_TABS)))->setCurrentIndex(1);
    save(WINDOW_MAIN, dir + "/main-servers.png");
    static_cast<QTabWidget*>(intuition::widget_of(gadget(GID_TABS)))->setCurrentIndex(4);
    save(WINDOW_MAIN, dir + "/main-dyndns.png");
    // Runs while `application` still exists, since Qt widgets must not outlive it.
    gui_cleanup();
    return 0;
}
