#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/intuition/focus_rules.h"
#include "platform/intuition/qt/event_pump.h"
#include "platform/intuition/qt/objects.h"
#include "platform/intuition/qt/outside_close.h"
#include "platform/intuition/qt/window_geometry.h"

namespace intuition {

namespace {

// 1 for Ctrl+Tab, -1 for Ctrl+Shift+Tab, else 0.
int page_key_direction(const QKeyEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        return 0;
    }
    bool shifted = event->modifiers() & Qt::ShiftModifier;
    if (event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && shifted)) {
        return -1;
    }
    return event->key() == Qt::Key_Tab ? 1 : 0;
}

// The first tab strip of the window, made; none.
QTabWidget* tab_strip_of(Object* object) {
    if (object->kind == Kind::CLICKTAB) {
        return qobject_cast<QTabWidget*>(object->widget);
    }
    for (Object* child : object->children) {
        if (QTabWidget* tabs = tab_strip_of(child)) {
            return tabs;
        }
    }
    return nullptr;
}

// A top-level window whose close button asks the program instead of closing.
class WindowWidget : public QWidget {
public:
    explicit WindowWidget(WindowObject* object) : object_(object) {}

    // The window object is going: the widget reports to it no more.
    void forget_object() { object_ = nullptr; }

    // The window is about to be shown, or grows, at the size and place
    // chosen for it; once the window manager tells its frame, it is placed
    // again with that frame.
    void place(QSize wanted) {
        wanted_ = wanted;
        fits_ = true;
        fit_to_screen(this, wanted);
        placing_ = true;
    }

    // The same at the size the person gave it.
    void keep(QSize size) {
        wanted_ = size;
        fits_ = false;
        centre_on_screen(this, size);
        placing_ = true;
    }

protected:
    // Once the window is first drawn, the pages not shown yet are made.
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (!drawn_) {
            drawn_ = true;
            QTimer::singleShot(0, this, [this] {
                if (object_ != nullptr) {
                    object_->make_pages_not_shown();
                }
            });
        }
    }

    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        if (placing_ && frame_known(this)) {
            placing_ = false;
            QSize before = size();
            if (fits_) {
                fit_to_screen(this, wanted_);
            } else {
                centre_on_screen(this, wanted_);
            }
            if (object_ != nullptr) {
                object_->resized_by_program(before, size());
            }
        }
    }

    // Ctrl+Tab and Ctrl+Shift+Tab turn the window's pages wherever the focus
    // is: a tab widget sees them only from inside itself.
    void keyPressEvent(QKeyEvent* event) override {
        int direction = page_key_direction(event);
        QTabWidget* tabs = object_ != nullptr ? tab_strip_of(object_) : nullptr;
        if (direction == 0 || tabs == nullptr) {
            QWidget::keyPressEvent(event);
            return;
        }
        tabs->setCurrentIndex(page_after(tabs->currentIndex(), tabs->count(), direction));
    }

    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        if (object_ != nullptr) {
            object_->input.queue(WMHI_CLOSEWINDOW);
        }
    }

private:
    WindowObject* object_;
    bool drawn_ = false;
    bool placing_ = false;  // shown, and its frame not told yet
    QSize wanted_;          // the size it was last placed at
    bool fits_ = false;     // wanted_ is its contents' size, not the person's
};

WindowWidget* window_widget(WindowObject* window) {
    return static_cast<WindowWidget*>(window->widget);
}

// Shown above the other windows, not minimised, with the keyboard.
void bring_to_front(QWidget* widget) {
    widget->setWindowState(widget->windowState() & ~Qt::WindowMinimized);
    widget->raise();
    widget->activateWindow();
}

// What assistive tools call the window: the one with an iconify gadget is
// the application's window, the others are its dialogs.
void give_role(QWidget* widget, bool application_window) {
    QAccessible::registerAccessibleInterface(new QAccessibleWidget(
        widget, application_window ? QAccessible::Window : QAccessible::Dialog));
}

// The window with an iconify gadget, once made.
QPointer<QWidget>& application_window() {
    static QPointer<QWidget> window;
    return window;
}

// A dialog is transient for the application's window, so that a window
// manager keeps it over that window, floats it where windows are tiled, and
// it opens centred over it.
void make_dialog_of_application_window(QWidget* dialog) {
    QWidget* owner = application_window();
    if (owner == nullptr || owner == dialog || !owner->isVisible()) {
        return;
    }
    dialog->winId();
    dialog->windowHandle()->setTransientParent(owner->windowHandle());
}

}  // namespace

WindowObject::WindowObject(const WindowSpec& spec, int signal_bit)
    : Object(Kind::WINDOW), WindowCore(signal_bit) {
    widget = new WindowWidget(this);
    widget->setWindowTitle(from_bytes(spec.title));
    widget->setProperty("qm_screen_title", from_bytes(spec.screen_title));
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint;
    if (spec.icon_title != nullptr) {
        flags = (flags & ~Qt::Dialog) | Qt::Window | Qt::WindowMinimizeButtonHint;
        widget->setWindowIconText(from_bytes(spec.icon_title));
        application_window() = widget;
    }
    widget->setWindowFlags(flags);
    give_role(widget, spec.icon_title != nullptr);
    watch_outside_close(widget, [this] { input.queue(WMHI_CLOSEWINDOW); });
}

WindowObject::~WindowObject() {
    forget_outside_close(widget);
    window_widget(this)->forget_object();
}

void WindowObject::make_pages_not_shown() {
    make_every_page(this);
    // The window has just been drawn for the first time, too soon for a
    // person to have resized it: it grows to hold its largest page, at the
    // size it asked for, whatever the window system made of that size.
    QSize wanted = first_size.expandedTo(widget->sizeHint());
    if (first_size.isValid() && !same_size(wanted, first_size)) {
        window_widget(this)->place(wanted);
        first_size = widget->size();
        placed_size = first_size;
    }
}

void WindowObject::resized_by_program(QSize before, QSize after) {
    if (same_size(first_size, before)) {
        first_size = after;
    }
    if (same_size(placed_size, before)) {
        placed_size = after;
    }
}

QWidget* WindowObject::make_widget() {
    QVBoxLayout* layout = new QVBoxLayout(widget);
    layout->addWidget(children.front()->widget);
    return widget;
}

Object* NewWindowObject(const WindowSpec& spec, Object* root) {
    WindowObject* window = new_window_object<WindowObject>(spec, root);
    if (window != nullptr) {
        keep_footer_in_view(root);
    }
    return window;
}

WindowCore* window_core(Object* window_object) { return as_kind<WindowObject>(window_object); }

void set_window_title(Object* window_object, const char* title) {
    window_object->widget->setWindowTitle(from_bytes(title));
}

void set_first_focus(Object* window_object, Object* gadget) {
    as_kind<WindowObject>(window_object)->first_focus = gadget;
}

namespace {

// Places the window: at its contents' size, wide enough for the title it
// has now, unless the person resized it since it was last placed; in either
// case within the screen.
void place(WindowObject* window) {
    WindowWidget* widget = window_widget(window);
    if (!window->first_size.isValid()) {
        window->build();
        widget->place(widget->sizeHint());
        window->first_size = widget->size();
    } else if (same_size(widget->size(), window->placed_size)) {
        widget->place(widget->sizeHint().expandedTo(window->placed_size));
    } else {
        widget->keep(widget->size());
    }
    window->placed_size = widget->size();
}

void give_first_focus(WindowObject* window) {
    if (window->first_focus != nullptr) {
        built(window->first_focus)->widget->setFocus(Qt::ActiveWindowFocusReason);
    }
}

}  // namespace

void WindowObject::show() {
    make_dialog_of_application_window(widget);
    place(this);
    widget->show();
    give_first_focus(this);
    bring_to_front(widget);
    give_typed_keys_to(widget->windowHandle());
}

void WindowObject::raise() {
    bring_to_front(widget);
    give_typed_keys_to(widget->windowHandle());
}

void WindowObject::hide() { widget->hide(); }

void EasyRequest(Object* window_object, const char* title, const char* body, const char* buttons,
                 int answer_id) {
    WindowObject* window = as_kind<WindowObject>(window_object);
    QMessageBox* box = new QMessageBox(QMessageBox::Warning, from_bytes(title), from_bytes(body),
                                       QMessageBox::NoButton, window->widget);
    QList<QPushButton*> made;
    for (const QByteArray& name : QByteArray(buttons).split('|')) {
        made.append(box->addButton(shortcut_text(name.constData()), QMessageBox::AcceptRole));
    }
    box->setDefaultButton(made.last());
    box->setEscapeButton(made.last());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    if (answer_id != 0) {
        QObject::connect(box, &QDialog::finished, box, [window, box, made, answer_id] {
            qsizetype at = made.indexOf(static_cast<QPushButton*>(box->clickedButton()));
            int answer = answer_id + static_cast<int>(at >= 0 ? at : made.size() - 1);
            window->report_gadget_up(answer);
        });
    }
    box->open();
}

}  // namespace intuition
