// The objects of the toolkit as Qt sees them. Used only inside the toolkit.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/intuition/as_kind.h"
#include "platform/intuition/description.h"
#include "platform/intuition/intuition.h"
#include "platform/intuition/object_count.h"
#include "platform/intuition/object_tree.h"
#include "platform/intuition/window_core.h"

namespace intuition {

class WindowObject;

// Every object owns the objects put into it. Its widget belongs to the
// widget it lies in, or to the object itself while it lies in none.
//
// An object keeps its attributes without a widget: the widgets of a window
// are made when it first opens (a window object's own widget at once), or
// when the test port or widget_of needs them, and show every attribute set
// before.
struct Object : ObjectTree<Object, WindowObject> {
    explicit Object(Kind kind) : kind(kind) {}
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Makes the widgets of this object and of everything in it, once.
    void build();
    bool is_built() const { return built; }
    // Connects `signal` of `sender` (this object's widget or a part of it)
    // to `action`. The connection ends when this object is disposed, before
    // any widget goes, so that nothing a widget does in its teardown (a
    // focus change, a selection cleared) reaches an object that is gone.
    template <class Sender, class Signal, class Action>
    void on(Sender* sender, Signal signal, Action action) {
        connections.push_back(QObject::connect(sender, signal, action));
    }

    QWidget* widget = nullptr;
    const Kind kind;       // given by the kind of object at its making
    bool reports = false;  // a string gadget or checkbox that reports
    bool disabled = false;
    QString accessible_name;
    std::vector<QMetaObject::Connection> connections;
    ObjectCount counted;

protected:
    // This object's widget, made when the widgets of its children are; none
    // for an object without one of its own.
    virtual QWidget* make_widget() = 0;
    // Makes the widgets of the children that are shown with this object.
    virtual void build_children();

private:
    bool built = false;
};

// A page group makes the widgets of its first page with its window, and
// those of each other page when it is first shown, when something needs
// them, or after the window is first drawn, whichever comes first.
struct PagesObject : Object {
    PagesObject() : Object(Kind::PAGES) {}
    QWidget* make_widget() override { return nullptr; }
    void build_children() override;

    // Makes the widgets of `page`, once, and puts them in its place.
    void make_page(Object* page);

    // Where each page's widgets go, in page order: set by the tab strip.
    std::vector<QWidget*> places;
};

// Makes the widgets of the whole window (or tree of objects) that `object`
// lies in, with those of the page it lies on, and returns `object`.
Object* built(Object* object);

// Makes the widgets of every page in `object`, as far down as pages go.
void make_every_page(Object* object);

// The string gadget's text, and its bytes kept for text_of.
struct StringObject : Object {
    StringObject() : Object(Kind::STRING) {}
    QWidget* make_widget() override;

    int max_length = 0;
    bool hidden = false;
    QString text;
    QByteArray bytes;
};

class WindowObject : public Object, public WindowCore {
public:
    WindowObject(const WindowSpec& spec, int signal_bit);
    ~WindowObject() override;
    QWidget* make_widget() override;
    // Makes the widgets of the pages not shown yet, and fits the window to
    // the largest of its pages.
    void make_pages_not_shown();
    // The window went from `before` to `after` to stay on the screen: that
    // is no resize of the person's.
    void resized_by_program(QSize before, QSize after);

    QSize first_size;               // the size it was given when first opened; invalid before
    QSize placed_size;              // the size the window last gave it, which a person may change
    Object* first_focus = nullptr;  // the control that has the focus when it opens

private:
    // Placed, shown with the focus on its first control, and in front.
    void show() override;
    void hide() override;
    void raise() override;
};

// Lays out the root group of a window so that what lies above its last
// separator line scrolls when the window cannot hold it, while the line and
// what follows it (the window's buttons) stay in view. Set before the
// group's widgets are made.
void keep_footer_in_view(Object* root);

// The columns of a list browser, as the description tells them.
std::vector<DescribedColumn> columns_of(Object* listbrowser);

// Texts at the Qt boundary: a byte is the character of the same number.
QString from_bytes(const char* text);
QByteArray to_bytes(const QString& text);
// A toolkit text, where "_" marks a shortcut letter, for Qt, where "&" does.
QString shortcut_text(const char* text);

}  // namespace intuition
