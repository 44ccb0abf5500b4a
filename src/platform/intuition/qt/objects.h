// The objects of the toolkit as Qt sees them. Used only inside the toolkit.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/intuition/input_queue.h"
#include "platform/intuition/intuition.h"
#include "platform/intuition/object_count.h"
#include "platform/intuition/object_tree.h"

namespace intuition {

class WindowObject;

// What an object is, for the test port's description.
enum class Kind {
    GROUP,
    LABEL,
    PAGES,
    CLICKTAB,
    BUTTON,
    STRING,
    INTEGER,
    CHECKBOX,
    LISTBROWSER,
    SPACE,
    BEVEL,
    WINDOW
};

// Every object owns the objects put into it. Its widget belongs to the
// widget it lies in, or to the object itself while it lies in none.
//
// An object keeps its attributes without a widget: the widgets of a window
// are made when it first opens (a window object's own widget at once), or
// when the test port or widget_of needs them, and show every attribute set
// before.
struct Object : ObjectTree<Object, WindowObject> {
    Object() = default;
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
    Kind kind = Kind::GROUP;
    bool reports = false;  // a string gadget or checkbox that reports
    bool disabled = false;
    QString accessible_name;
    std::vector<QMetaObject::Connection> connections;
    ObjectCount counted;

protected:
    // This object's widget, made when the widgets of its children are; none
    // for an object without one of its own.
    virtual QWidget* make_widget() = 0;

private:
    bool built = false;
};

// Makes the widgets of the whole window (or tree of objects) that `object`
// lies in, and returns `object`.
Object* built(Object* object);

// The string gadget's text, and its bytes kept for text_of.
struct StringObject : Object {
    QWidget* make_widget() override;

    int max_length = 0;
    bool hidden = false;
    QString text;
    QByteArray bytes;
};

struct Window {
    WindowObject* object;
};

class WindowObject : public Object {
public:
    WindowObject(const WindowSpec& spec, int signal_bit);
    ~WindowObject() override;
    QWidget* make_widget() override;

    InputQueue input;
    Window open_window{this};
    bool is_open = false;
    bool was_opened = false;  // it has been opened and has its size
};

// The columns of a list browser as "title:percent|...".
std::string columns_of(Object* listbrowser);

// Texts at the Qt boundary: a byte is the character of the same number.
QString from_bytes(const char* text);
QByteArray to_bytes(const QString& text);

}  // namespace intuition
