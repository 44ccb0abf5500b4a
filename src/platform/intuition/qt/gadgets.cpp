// Buttons, string, integer and checkbox gadgets, labels, spaces and bevels.
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QValidator>

#include "platform/intuition/qt/objects.h"

namespace intuition {

namespace {

// Keeps line breaks and zeros out of a text field, typed or pasted: either
// would end the value's line in the file. A character that has no byte of
// its own becomes "?".
class ByteTextValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override {
        for (int i = 0; i < input.size();) {
            QChar c = input[i];
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar(0)) {
                input.remove(i, 1);
                if (position > i) {
                    --position;
                }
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

// "_" marks a shortcut letter here, "&" in Qt.
QString shortcut_text(const char* text) {
    QString marked = from_bytes(text);
    marked.replace(QLatin1Char('&'), QStringLiteral("&&"));
    marked.replace(QLatin1Char('_'), QLatin1Char('&'));
    return marked;
}

template <class T>
T* made() {
    return object_may_be_made() ? new T : nullptr;
}

}  // namespace

Object* NewButton(int id, const char* text) {
    Object* object = made<Object>();
    if (object == nullptr) {
        return nullptr;
    }
    QPushButton* button = new QPushButton(shortcut_text(text));
    button->setAutoDefault(false);
    object->widget = button;
    object->kind = Kind::BUTTON;
    object->id = id;
    // A shortcut presses the button without moving the focus. The button
    // takes it, as a click does, so that the edit in the focused field ends
    // (and reports) before the button reports.
    object->on(button, &QPushButton::clicked, [object, button] {
        button->setFocus(Qt::ShortcutFocusReason);
        object->report();
    });
    return object;
}

Object* NewString(int id, int max_chars, const char* text, bool hidden, bool reports) {
    StringObject* object = made<StringObject>();
    if (object == nullptr) {
        return nullptr;
    }
    QLineEdit* edit = new QLineEdit;
    edit->setMaxLength(max_chars - 1);
    edit->setValidator(new ByteTextValidator(edit));
    edit->setText(from_bytes(text));
    if (hidden) {
        edit->setEchoMode(QLineEdit::Password);
    }
    object->widget = edit;
    object->kind = Kind::STRING;
    object->reports = reports;
    object->id = id;
    if (reports) {
        object->on(edit, &QLineEdit::editingFinished, [object] { object->report(); });
    }
    return object;
}

Object* NewInteger(int id, std::int32_t minimum, std::int32_t maximum, std::int32_t number) {
    Object* object = made<Object>();
    if (object == nullptr) {
        return nullptr;
    }
    QSpinBox* spin = new QSpinBox;
    spin->setRange(minimum, maximum);
    spin->setValue(number);
    object->widget = spin;
    object->kind = Kind::INTEGER;
    object->id = id;
    return object;
}

Object* NewCheckBox(int id, const char* text, bool selected, bool reports) {
    Object* object = made<Object>();
    if (object == nullptr) {
        return nullptr;
    }
    QCheckBox* box = new QCheckBox(from_bytes(text));
    box->setChecked(selected);
    object->widget = box;
    object->kind = Kind::CHECKBOX;
    object->reports = reports;
    object->id = id;
    if (reports) {
        object->on(box, &QCheckBox::clicked, [object] { object->report(); });
    }
    return object;
}

Object* NewSpace() {
    Object* object = made<Object>();
    if (object != nullptr) {
        object->widget = new QWidget;
        object->kind = Kind::SPACE;
        object->widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    return object;
}

Object* NewBevel() {
    Object* object = made<Object>();
    if (object != nullptr) {
        QFrame* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        object->widget = line;
        object->kind = Kind::BEVEL;
    }
    return object;
}

void set_accessible_name(Object* gadget, const char* name) {
    gadget->widget->setAccessibleName(from_bytes(name));
}

void set_disabled(Object* gadget, bool disabled) { gadget->widget->setEnabled(!disabled); }

void set_text(Object* string_gadget, const char* text) {
    static_cast<QLineEdit*>(string_gadget->widget)->setText(from_bytes(text));
}

const char* text_of(Object* string_gadget) {
    StringObject* object = static_cast<StringObject*>(string_gadget);
    object->bytes = to_bytes(static_cast<QLineEdit*>(object->widget)->text());
    return object->bytes.constData();
}

void set_number(Object* integer_gadget, std::int32_t number) {
    static_cast<QSpinBox*>(integer_gadget->widget)->setValue(number);
}

std::int32_t number_of(Object* integer_gadget) {
    return static_cast<QSpinBox*>(integer_gadget->widget)->value();
}

void set_checked(Object* checkbox, bool checked) {
    static_cast<QCheckBox*>(checkbox->widget)->setChecked(checked);
}

bool is_checked(Object* checkbox) { return static_cast<QCheckBox*>(checkbox->widget)->isChecked(); }

}  // namespace intuition
