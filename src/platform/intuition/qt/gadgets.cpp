// Buttons, string, integer and checkbox gadgets, spaces and bevels.
#include <QAccessibleWidget>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QValidator>
#include <algorithm>

#include "platform/intuition/focus_rules.h"
#include "platform/intuition/qt/objects.h"

namespace intuition {

namespace {

// Keeps line breaks and zeros out of a text field, typed or pasted: either
// would end the value's line in the file. A character that has no byte of
// its own becomes "?".
class ByteTextValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Repairs the text in place and accepts whatever is left, so an edit is never refused and the
    // field can always end its edit.
    State validate(QString& input, int& position) const override {
        for (int i = 0; i < input.size();) {
            QChar c = input[i];
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0)) {
                input.remove(i, 1);
                // The cursor moves back only when the character removed stood before it: "a", a
                // line break and "b" with the cursor at 3 become "ab" with the cursor at 2.
                if (position > i) {
                    --position;
                }
                // The next character has moved into place i, so i stays as it is.
                continue;
            }
            if (c.unicode() > 0xff) {
                input[i] = QLatin1Char('?');
            }
            ++i;
        }
        return Acceptable;
    }
};

struct ButtonObject : Object {
    ButtonObject() : Object(Kind::BUTTON) {}
    QWidget* make_widget() override {
        QPushButton* button = new QPushButton(text);
        // In a dialog, an auto-default button could be pressed by Enter typed in another control.
        button->setAutoDefault(false);
        // A shortcut presses the button without moving the focus. The
        // button takes it, as a click does, so that the edit in the focused
        // field ends (and reports) before the button reports.
        on(button, &QPushButton::clicked, [this, button] {
            button->setFocus(Qt::ShortcutFocusReason);
            report();
        });
        return button;
    }

    QString text;  // with "&" before the shortcut letter
};

// The limits and the number are kept here so that they can be set before the widget exists; once
// it does, the spin box holds the number that counts.
struct IntegerObject : Object {
    IntegerObject() : Object(Kind::INTEGER) {}
    QWidget* make_widget() override {
        QSpinBox* spin = new QSpinBox;
        // The range comes before the value: a new spin box goes from 0 to 99 and would cut 500 to
        // 99.
        spin->setRange(minimum, maximum);
        spin->setValue(number);
        return spin;
    }

    // Only for use once the widget is made; the cast checks nothing.
    QSpinBox* spin() const { return static_cast<QSpinBox*>(widget); }

    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t number = 0;  // while there is no widget
};

struct CheckBoxObject : Object {
    CheckBoxObject() : Object(Kind::CHECKBOX) {}
    QWidget* make_widget() override {
        QCheckBox* box = new QCheckBox(text);
        box->setChecked(checked);
        if (reports) {
            // clicked comes from the person's action and not from setChecked, so set_checked
            // causes no report.
            on(box, &QCheckBox::clicked, [this] { report(); });
        }
        return box;
    }

    QCheckBox* box() const { return static_cast<QCheckBox*>(widget); }

    QString text;
    bool checked = false;  // while there is no widget
};

struct SpaceObject : Object {
    SpaceObject() : Object(Kind::SPACE) {}
    QWidget* make_widget() override {
        QWidget* space = new QWidget;
        // Expanding both ways lets the space take up the room that other controls leave.
        space->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        return space;
    }
};

struct BevelObject : Object {
    BevelObject() : Object(Kind::BEVEL) {}
    QWidget* make_widget() override {
        QFrame* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        // A separator to screen readers, not a frame, which they take for a
        // window.
        QAccessible::registerAccessibleInterface(
            new QAccessibleWidget(line, QAccessible::Separator));
        return line;
    }
};

QLineEdit* edit_of(Object* string_gadget) { return static_cast<QLineEdit*>(string_gadget->widget); }

}  // namespace

QWidget* StringObject::make_widget() {
    QLineEdit* edit = new QLineEdit;
    edit->setMaxLength(max_length);
    // The edit is the validator's parent and deletes it.
    edit->setValidator(new ByteTextValidator(edit));
    edit->setText(text);
    if (hidden) {
        edit->setEchoMode(QLineEdit::Password);
    }
    if (reports) {
        // editingFinished comes when Enter is pressed or the field loses the keyboard, not from
        // setText, so a text set by the program is not reported.
        on(edit, &QLineEdit::editingFinished, [this] { report(); });
    }
    return edit;
}

Object* NewButton(int id, const char* text) {
    ButtonObject* object = made<ButtonObject>();
    if (object != nullptr) {
        object->text = shortcut_text(text);
        object->id = id;
    }
    return object;
}

Object* NewString(int id, int max_chars, const char* text, FieldOptions options) {
    StringObject* object = made<StringObject>();
    if (object != nullptr) {
        // The limit is one less than max_chars: 32 allows 31 characters.
        object->max_length = max_chars - 1;
        // Cut here as well as by the widget, so that text_of keeps to the limit before there is a
        // widget.
        object->text = from_bytes(text).left(object->max_length);
        object->hidden = options.hidden;
        object->reports = options.reports;
        object->id = id;
    }
    return object;
}

Object* NewInteger(int id, std::int32_t minimum, std::int32_t maximum, std::int32_t number) {
    IntegerObject* object = made<IntegerObject>();
    if (object != nullptr) {
        object->minimum = minimum;
        object->maximum = maximum;
        // The minimum must not be above the maximum. With limits 1 and 10, 50 becomes 10.
        object->number = std::clamp(number, minimum, maximum);
        object->id = id;
    }
    return object;
}

Object* NewCheckBox(int id, const char* text, CheckBoxOptions options) {
    CheckBoxObject* object = made<CheckBoxObject>();
    if (object != nullptr) {
        object->text = from_bytes(text);
        object->checked = options.selected;
        object->reports = options.reports;
        object->id = id;
    }
    return object;
}

Object* NewSpace() { return made<SpaceObject>(); }

Object* NewBevel() { return made<BevelObject>(); }

void set_accessible_name(Object* gadget, const char* name) {
    // The name is kept even without a widget, and handed on at once where there is one.
    gadget->accessible_name = from_bytes(name);
    if (gadget->widget != nullptr) {
        gadget->widget->setAccessibleName(gadget->accessible_name);
    }
}

namespace {

// The control that has the keyboard of its window is about to be disabled:
// the keyboard goes to the list it serves, not on to the next control.
void move_keyboard_off(Object* gadget) {
    // This is the control that has the focus within its window, even while another window is
    // active.
    QWidget* focused = gadget->widget->window()->focusWidget();
    if (focused == nullptr ||
        !(focused == gadget->widget || gadget->widget->isAncestorOf(focused))) {
        return;
    }
    // A list without an enabled widget is passed over, since it could not take the keyboard. When
    // none is found the focus stays, and Qt moves it on as the gadget is disabled.
    Object* list = list_served_by(
        gadget,
        [](Object* o) {
            return o->kind == Kind::LISTBROWSER && o->widget != nullptr && o->widget->isEnabled();
        },
        [](Object* o) { return o->kind == Kind::PAGES; });
    if (list != nullptr) {
        list->widget->setFocus(Qt::OtherFocusReason);
    }
}

}  // namespace

void set_disabled(Object* gadget, bool disabled) {
    gadget->disabled = disabled;
    if (gadget->widget != nullptr) {
        // This must come before setEnabled: Qt moves the focus off a widget as it is disabled, and
        // the gadget would no longer be found to have it.
        if (disabled) {
            move_keyboard_off(gadget);
        }
        gadget->widget->setEnabled(!disabled);
    }
}

void set_text(Object* string_gadget, const char* text) {
    StringObject* object = as_kind<StringObject>(string_gadget);
    object->text = from_bytes(text).left(object->max_length);
    if (object->is_built()) {
        edit_of(object)->setText(object->text);
    }
}

const char* text_of(Object* string_gadget) {
    StringObject* object = as_kind<StringObject>(string_gadget);
    if (object->is_built()) {
        // What the person typed is only in the widget until it is copied back here.
        object->text = edit_of(object)->text();
    }
    // The object holds the bytes, so the pointer outlives this call, but the next text_of for the
    // same gadget replaces them. Copy the text to keep it longer.
    object->bytes = to_bytes(object->text);
    return object->bytes.constData();
}

void set_number(Object* integer_gadget, std::int32_t number) {
    IntegerObject* object = as_kind<IntegerObject>(integer_gadget);
    object->number = std::clamp(number, object->minimum, object->maximum);
    if (object->is_built()) {
        // The spin box cuts the number to its own range, which make_widget set from the same
        // limits, so both hold the same value.
        object->spin()->setValue(number);
    }
}

std::int32_t number_of(Object* integer_gadget) {
    IntegerObject* object = as_kind<IntegerObject>(integer_gadget);
    // The stored number does not follow what the person enters, so the spin box is asked while it
    // exists.
    return object->is_built() ? object->spin()->value() : object->number;
}

void set_checked(Object* checkbox, bool checked) {
    CheckBoxObject* object = as_kind<CheckBoxObject>(checkbox);
    // Stored too, so that a widget made later starts with this state.
    object->checked = checked;
    if (object->is_built()) {
        object->box()->setChecked(checked);
    }
}

bool is_checked(Object* checkbox) {
    CheckBoxObject* object = as_kind<CheckBoxObject>(checkbox);
    // A click changes only the widget, so the stored state counts only while there is none.
    return object->is_built() ? object->box()->isChecked() : object->checked;
}

}  // namespace intuition
