#include "platform/intuition/qt/window_geometry.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>
#include <cstdlib>

namespace intuition {

namespace {

QRect available_area(const QWidget* window) {
    QScreen* screen = window->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QMargins margins_of(const QWidget* window) {
    QWindow* handle = window->windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

// The frame the window manager told for `window`: its own once known, else
// that of another window already framed; none before any is told.
QMargins told_frame(const QWidget* window) {
    if (frame_known(window)) {
        return margins_of(window);
    }
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() && frame_known(other)) {
            return margins_of(other);
        }
    }
    return QMargins();
}

// The frame the window manager draws around `window`: as told, else a
// title bar of two lines of text and thin borders.
QMargins frame_of(const QWidget* window) {
    QMargins told = told_frame(window);
    if (!told.isNull()) {
        return told;
    }
    int line = window->fontMetrics().height();
    int border = std::max(1, line / 4);
    return QMargins(border, 2 * line, border, border);
}

// The room a title bar leaves above and below its text.
const int TITLE_BAR_PADDING = 4;
// The icon and the three buttons of a title bar, each about as wide as the
// bar is high, and the room around them and the text.
const int TITLE_BAR_SQUARES = 6;

// The width that shows the whole title as the window manager draws it,
// measured by the title bar it told: the text in a bold font of the
// window's size, or as tall as the bar holds where that is taller, beside
// the icon and buttons, each as wide as the bar is high. Before any frame
// is told, squares of a line of text.
int title_width(const QWidget* window) {
    QFont font = window->font();
    font.setBold(true);
    QFontMetrics metrics(font);
    int text = metrics.horizontalAdvance(window->windowTitle());
    int line = metrics.height();
    QMargins told = told_frame(window);
    int bar = told.top() - told.left();
    if (bar - TITLE_BAR_PADDING > line) {
        text = text * (bar - TITLE_BAR_PADDING) / line + 1;
    }
    return text + TITLE_BAR_SQUARES * std::max(bar, line);
}

QSize room_of(const QWidget* window) {
    QMargins frame = frame_of(window);
    QSize room = available_area(window).size().shrunkBy(frame);
    return room.expandedTo(window->minimumSize());
}

// The frame of the window that `window` is a dialog of, where that one is
// shown; else none.
QRect owner_frame(const QWidget* window) {
    QWindow* handle = window->windowHandle();
    QWindow* owner = handle != nullptr ? handle->transientParent() : nullptr;
    return owner != nullptr && owner->isVisible() ? owner->frameGeometry() : QRect();
}

// Moves `window` so that its frame lies at the middle of the window it is a
// dialog of, else of the area; within the area as far as it fits.
void centre(QWidget* window, QSize size) {
    QRect area = available_area(window);
    QRect owner = owner_frame(window);
    QRect frame(QPoint(), size.grownBy(frame_of(window)));
    frame.moveCenter(owner.isValid() ? owner.center() : area.center());
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(std::max(frame.top(), area.top()));
    window->move(frame.topLeft());
}

}  // namespace

bool same_size(QSize a, QSize b) {
    return std::abs(a.width() - b.width()) <= 1 && std::abs(a.height() - b.height()) <= 1;
}

bool frame_known(const QWidget* window) { return !margins_of(window).isNull(); }

void fit_to_screen(QWidget* window, QSize wanted) {
    QSize room = room_of(window);
    QSize size(std::max(wanted.width(), title_width(window)), wanted.height());
    // A window shorter than its contents scrolls them: it is wider by the
    // scroll bar.
    if (size.height() > room.height()) {
        size.rwidth() += window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
    centre_on_screen(window, size);
}

void centre_on_screen(QWidget* window, QSize size) {
    size = size.boundedTo(room_of(window));
    window->resize(size);
    centre(window, size);
}

}  // namespace intuition
