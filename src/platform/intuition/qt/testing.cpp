// The test port on Qt widgets: real key and mouse events where a person
// gives them, and what the widgets show.
#include "platform/intuition/testing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <cstdlib>

#include "platform/intuition/description.h"
#include "platform/intuition/qt/objects.h"

namespace intuition {

namespace {

// A program driven through the port draws offscreen, unless it asks for
// another platform itself.
const bool offscreen_unless_asked = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;

}  // namespace

namespace {

std::string bytes_of(const QString& text) { return to_bytes(text).toStdString(); }

// Shows the pages of the tab strips that `widget` lies on, so that a person
// could reach it.
void reveal(QWidget* widget) {
    // A page's parent is the stack inside the QTabWidget, so the strip is the page's grandparent.
    // The walk goes on to the window, which turns the outer strips too when strips are nested.
    for (QWidget* w = widget; w->parentWidget() != nullptr; w = w->parentWidget()) {
        if (QTabWidget* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget())) {
            tabs->setCurrentWidget(w);
        }
    }
}

// Makes the window of `widget` the active one, as a click on its frame
// does, so that focus changes reach its widgets.
void activate(QWidget* widget) {
    QWidget* top = widget->window();
    // Its own window, not one of its dialogs, with which Qt counts it
    // active too.
    auto has_keyboard = [top] { return QGuiApplication::focusWindow() == top->windowHandle(); };
    // Activation comes as an event, so the wait runs the event loop for up to 1000 ms. Its result
    // is dropped: callers go on even if the window never got the keyboard.
    if (top->isVisible() && !has_keyboard()) {
        top->activateWindow();
        (void)QTest::qWaitFor(has_keyboard, 1000);
    }
}

// The button of `window` whose shortcut is `letter`, or none.
QAbstractButton* button_with_shortcut(QWidget* window, char letter) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        QString text = button->text();
        int mark = text.indexOf(QLatin1Char('&'));
        // For "Save &As" the mark is at 5 and the letter at 6. The size test keeps a mark at the
        // very end from reading past the text.
        if (mark >= 0 && mark + 1 < text.size() &&
            text[mark + 1].toLower() == QChar::fromLatin1(letter).toLower()) {
            return button;
        }
    }
    return nullptr;
}

// "&" marks the shortcut in Qt, "_" in the toolkit.
std::string toolkit_text(const QString& text) {
    QString marked = text;
    // A doubled "&&" is a literal "&" and is set aside first, or the next step would make it two
    // underscores: "R&&D &Now" becomes "R&D _Now".
    marked.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    marked.replace(QLatin1Char('&'), QLatin1Char('_'));
    marked.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return bytes_of(marked);
}

// Finds the box that EasyRequest opened as a child of the window's widget. The visibility test
// passes over a closed box that is still waiting to be deleted. Null when none is shown.
QMessageBox* requester(Object* window_object) {
    for (QMessageBox* box : window_object->widget->findChildren<QMessageBox*>()) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

std::vector<std::string> tabs_of(Object* strip) {
    QTabWidget* tabs = static_cast<QTabWidget*>(strip->widget);
    std::vector<std::string> names;
    for (int i = 0; i < tabs->count(); ++i) {
        names.push_back(bytes_of(tabs->tabText(i)));
    }
    return names;
}

// Reads a window, group or tab strip into `out`.
void read_frame(Object* object, Described* out) {
    // Kinds not named here leave `out` as it was, which lets read_object call this and read_field
    // in turn for whatever it is not reading itself.
    QWidget* w = object->widget;
    if (object->kind == Kind::WINDOW) {
        out->text = bytes_of(w->windowTitle());
    } else if (object->kind == Kind::GROUP) {
        // Only a horizontal box layout counts as not vertical; a group with any other layout, or
        // none, is told as vertical.
        out->vertical = qobject_cast<QHBoxLayout*>(w->layout()) == nullptr;
        if (QGroupBox* box = qobject_cast<QGroupBox*>(w)) {
            out->text = bytes_of(box->title());
        }
    } else if (object->kind == Kind::CLICKTAB) {
        out->tabs = tabs_of(object);
        out->number = static_cast<QTabWidget*>(w)->currentIndex();
    }
}

// Reads a field, number field or list browser into `out`.
void read_field(Object* object, Described* out) {
    QWidget* w = object->widget;
    if (object->kind == Kind::STRING) {
        QLineEdit* edit = static_cast<QLineEdit*>(w);
        out->limit = edit->maxLength();
        out->hidden = edit->echoMode() == QLineEdit::Password;
        out->text = bytes_of(edit->text());
    } else if (object->kind == Kind::INTEGER) {
        QSpinBox* spin = static_cast<QSpinBox*>(w);
        out->lowest = spin->minimum();
        out->highest = spin->maximum();
        out->number = spin->value();
    } else if (object->kind == Kind::LISTBROWSER) {
        QTreeView* view = static_cast<QTreeView*>(w);
        out->columns = columns_of(object);
        out->titles = !view->header()->isHidden();
        // The meaning of `number` goes by kind: the count of rows here, the value for a number
        // field, the index of the page in front for a tab strip.
        out->number = view->model()->rowCount();
    }
}

// What the description tells of one object.
Described read_object(Object* object) {
    QWidget* w = object->widget;
    Described out;
    out.kind = object->kind;
    out.id = object->id;
    out.label = w != nullptr ? bytes_of(w->accessibleName()) : "";
    out.reports = object->reports;
    // Disabled by itself or by a parent below the window. The state of the window itself is left
    // out, so disabling the whole window does not mark each gadget.
    out.disabled = w != nullptr && !w->isEnabledTo(w->window());
    if (object->kind == Kind::BUTTON) {
        out.text = toolkit_text(static_cast<QAbstractButton*>(w)->text());
    } else if (object->kind == Kind::CHECKBOX) {
        QCheckBox* box = static_cast<QCheckBox*>(w);
        out.text = bytes_of(box->text());
        out.on = box->isChecked();
    } else {
        read_field(object, &out);
        read_frame(object, &out);
    }
    return out;
}

}  // namespace

// Goes straight into the queue where closeEvent puts WMHI_CLOSEWINDOW, with no Qt event made.
void queue_input(Object* window_object, std::uint32_t event) {
    as_kind<WindowObject>(window_object)->input.queue(event);
}

// The order matters: the widget is there to use only once built, and one on a page behind would
// not take the keyboard until its page is shown.
void focus(Object* gadget) {
    built(gadget);
    reveal(gadget->widget);
    activate(gadget->widget);
    gadget->widget->setFocus(Qt::TabFocusReason);
}

// A real click at the middle of the button, so a disabled button does nothing, as for a person.
void press(Object* button) {
    built(button);
    reveal(button->widget);
    activate(button->widget);
    QTest::mouseClick(button->widget, Qt::LeftButton, Qt::NoModifier,
                      button->widget->rect().center());
}

void press_shortcut(Object* window_object, char letter) {
    built(window_object);
    QWidget* top = window_object->widget;
    activate(top);
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr || target->window() != top) {
        target = top;
    }
    // Qt's key codes for Latin letters are those of the capitals, so 'a' has to become 'A' (0x41,
    // Qt::Key_A) first.
    QTest::keyClick(target, static_cast<Qt::Key>(QChar::fromLatin1(letter).toUpper().unicode()),
                    Qt::AltModifier);
    // A shortcut shows the button pressed for a moment before it clicks.
    QAbstractButton* button = button_with_shortcut(top, letter);
    // Waiting until the button is up again means that its click has run before this returns;
    // otherwise the caller could look too early.
    if (button != nullptr) {
        (void)QTest::qWaitFor([button] { return !button->isDown(); }, 1000);
    }
}

void turn_page(Object* window_object, int direction) {
    built(window_object);
    QWidget* top = window_object->widget;
    activate(top);
    // The window's own focus widget, kept even while the window is not active. A key that it does
    // not take rises through its parents to WindowWidget::keyPressEvent.
    QWidget* target = top->focusWidget() != nullptr ? top->focusWidget() : top;
    if (direction > 0) {
        QTest::keyClick(target, Qt::Key_Tab, Qt::ControlModifier);
    } else {
        // Shift+Tab reaches Qt programs as Key_Backtab. A direction of zero turns back too.
        QTest::keyClick(target, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    }
}

// Replaces the whole content by keys, so the field's length limit and signals work as for a
// person. An empty text only clears it. The edit stays open until end_edit or a change of focus.
void type_text(Object* string_gadget, const char* text) {
    focus(string_gadget);
    QLineEdit* edit = static_cast<QLineEdit*>(string_gadget->widget);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    // Each byte as the key that gives its character.
    for (QChar c : from_bytes(text)) {
        // The line edit inserts the text that the event carries, so the key code need not match
        // the character.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

void end_edit(Object* string_gadget) {
    QTest::keyClick(built(string_gadget)->widget, Qt::Key_Return);
}

void enter_number(Object* integer_gadget, std::int32_t number) {
    focus(integer_gadget);
    QSpinBox* spin = static_cast<QSpinBox*>(integer_gadget->widget);
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_Delete);
    QTest::keyClicks(spin, QString::number(number));
    // Takes the typed text as the value now, without waiting for Return or for the focus to leave.
    spin->interpretText();
}

void click_checkbox(Object* checkbox) {
    built(checkbox);
    reveal(checkbox->widget);
    activate(checkbox->widget);
    QCheckBox* box = static_cast<QCheckBox*>(checkbox->widget);
    // Clicks on the indicator, not the middle of the widget, which may lie beyond the label where
    // a click does nothing. An indicator 16 wide is hit at x = 8.
    int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                      QPoint(indicator / 2, box->height() / 2));
}

void choose_row(Object* listbrowser, int row) {
    built(listbrowser);
    QTreeView* view = static_cast<QTreeView*>(listbrowser->widget);
    // Rows spreads the selection over every column, which selected_row relies on: selectedRows
    // counts only rows selected whole.
    view->selectionModel()->setCurrentIndex(
        view->model()->index(row, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void choose_tab(Object* clicktab, int tab) {
    built(clicktab);
    static_cast<QTabWidget*>(clicktab->widget)->tabBar()->setCurrentIndex(tab);
}

// WindowWidget refuses the close event and queues WMHI_CLOSEWINDOW instead, so the window stays
// open until the program acts on that.
void close_window(Object* window_object) { window_object->widget->close(); }

bool is_enabled(Object* gadget) {
    QWidget* widget = built(gadget)->widget;
    return widget->isEnabledTo(widget->window());
}

namespace {

// The control in `object`'s tree whose widget is `widget`; none.
Object* control_with(Object* object, const QWidget* widget) {
    // Frames and labels are never the answer themselves, but their children are still searched.
    bool control = object->kind != Kind::GROUP && object->kind != Kind::PAGES &&
                   object->kind != Kind::WINDOW && object->kind != Kind::LABEL;
    if (control && object->widget == widget) {
        return object;
    }
    for (Object* child : object->children) {
        if (Object* found = control_with(child, widget)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace

Object* focused_gadget(Object* window_object) {
    // The focus may be on an inner part of a gadget, so each parent is tried in turn. Null when
    // nothing has the focus or only frames enclose it.
    for (QWidget* w = window_object->widget->focusWidget(); w != nullptr; w = w->parentWidget()) {
        if (Object* control = control_with(window_object, w)) {
            return control;
        }
    }
    return nullptr;
}

// A minimised window still counts as open, since Qt keeps it visible.
bool is_open(Object* window_object) { return window_object->widget->isVisible(); }

std::string title_of(Object* window_object) {
    return bytes_of(window_object->widget->windowTitle());
}

std::string text_shown(Object* gadget) {
    built(gadget);
    switch (gadget->kind) {
        case Kind::STRING: return bytes_of(static_cast<QLineEdit*>(gadget->widget)->text());
        case Kind::INTEGER: return std::to_string(static_cast<QSpinBox*>(gadget->widget)->value());
        case Kind::CHECKBOX:
            return static_cast<QCheckBox*>(gadget->widget)->isChecked() ? "on" : "off";
        // Other kinds, buttons among them, give an empty string.
        default: return "";
    }
}

std::vector<std::string> rows_of(Object* listbrowser) {
    built(listbrowser);
    QAbstractItemModel* model = static_cast<QTreeView*>(listbrowser->widget)->model();
    std::vector<std::string> shown;
    for (int row = 0; row < model->rowCount(); ++row) {
        std::string line;
        for (int column = 0; column < model->columnCount(); ++column) {
            // Cells "Name" and "12" give "Name|12"; an empty last cell keeps its bar, as "Name|".
            // The model is read, so rows scrolled out of view are included.
            line += (column > 0 ? "|" : "") + bytes_of(model->index(row, column).data().toString());
        }
        shown.push_back(line);
    }
    return shown;
}

int selected_row(Object* listbrowser) {
    built(listbrowser);
    QModelIndexList rows =
        static_cast<QTreeView*>(listbrowser->widget)->selectionModel()->selectedRows();
    // The first row when several are selected, -1 when none is.
    return rows.isEmpty() ? -1 : rows.first().row();
}

int current_tab(Object* clicktab) {
    return static_cast<QTabWidget*>(built(clicktab)->widget)->currentIndex();
}

std::string requester_of(Object* window_object) {
    QMessageBox* box = requester(window_object);
    if (box == nullptr) {
        return "";
    }
    std::string buttons;
    for (QAbstractButton* button : box->buttons()) {
        buttons += (buttons.empty() ? "" : "|") + toolkit_text(button->text());
    }
    // Title "Save", text "Sure?" and two buttons give "Save|Sure?|_Yes|_No".
    return bytes_of(box->windowTitle()) + "|" + bytes_of(box->text()) + "|" + buttons;
}

void answer_requester(Object* window_object, const char* name) {
    QMessageBox* box = requester(window_object);
    if (box == nullptr || box->buttons().isEmpty()) {
        return;
    }
    // The last button is pressed when `name` is null or matches none. A name must be given as
    // requester_of shows it, with its "_".
    QAbstractButton* pressed = box->buttons().last();
    for (QAbstractButton* button : box->buttons()) {
        if (name != nullptr && toolkit_text(button->text()) == name) {
            pressed = button;
        }
    }
    // The click finishes the box, and EasyRequest then reports its answer id plus the button's
    // place: with id 10, the second button reports 11.
    QTest::mouseClick(pressed, Qt::LeftButton, Qt::NoModifier, pressed->rect().center());
}

void escape_requester(Object* window_object) {
    QMessageBox* box = requester(window_object);
    if (box != nullptr) {
        // EasyRequest makes its last button the escape button, so this answers as that button
        // would: with id 10 and three buttons, 12.
        QTest::keyClick(box, Qt::Key_Escape);
    }
}

std::string describe(Object* window_object) {
    // Pages may not have been made yet, and read_object reads buttons and fields through their
    // widgets, so every page is made before the tree is walked.
    make_every_page(built(window_object));
    std::string text;
    describe_tree(window_object, 0, read_object, &text);
    return text;
}

}  // namespace intuition
