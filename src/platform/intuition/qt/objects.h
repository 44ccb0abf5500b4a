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
struct Object : ObjectTree<Object, WindowObject> {
    Object() = default;
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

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
    std::vector<QMetaObject::Connection> connections;
    ObjectCount counted;
};

// The string gadget's text as bytes, kept for text_of.
struct StringObject : Object {
    QByteArray bytes;
};

struct Window {
    WindowObject* object;
};

class WindowObject : public Object {
public:
    WindowObject(const WindowSpec& spec, int signal_bit);
    ~WindowObject() override;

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
