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
    if (top->isVisible() && !top->isActiveWindow()) {
        top->activateWindow();
        (void)QTest::qWaitForWindowActive(top, 1000);
    }
}

// The button of `window` whose shortcut is `letter`, or none.
QAbstractButton* button_with_shortcut(QWidget* window, char letter) {
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        QString text = button->text();
        int mark = text.indexOf(QLatin1Char('&'));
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
    marked.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    marked.replace(QLatin1Char('&'), QLatin1Char('_'));
    marked.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return bytes_of(marked);
}

std::string in_quotes(const std::string& text) { return "\"" + text + "\""; }

QMessageBox* requester(Object* window_object) {
    for (QMessageBox* box : window_object->widget->findChildren<QMessageBox*>()) {
        if (box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

std::string describe_tabs(Object* strip) {
    QTabWidget* tabs = static_cast<QTabWidget*>(strip->widget);
    std::string names;
    for (int i = 0; i < tabs->count(); ++i) {
        names += (i > 0 ? "|" : "") + bytes_of(tabs->tabText(i));
    }
    return in_quotes(names) + " current " + std::to_string(tabs->currentIndex());
}

// One object's line, without its indentation.
std::string line_of(Object* object) {
    QWidget* w = object->widget;
    std::string id = std::to_string(object->id);
    std::string label = w != nullptr ? in_quotes(bytes_of(w->accessibleName())) : "";
    switch (object->kind) {
        case Kind::WINDOW: return "window " + in_quotes(bytes_of(w->windowTitle()));
        case Kind::GROUP: {
            std::string line = qobject_cast<QHBoxLayout*>(w->layout()) != nullptr
                                   ? "group horizontal"
                                   : "group vertical";
            if (QGroupBox* box = qobject_cast<QGroupBox*>(w)) {
                line += " " + in_quotes(bytes_of(box->title()));
            }
            return line;
        }
        case Kind::LABEL: return "";
        case Kind::PAGES: return "pages";
        case Kind::CLICKTAB: return "clicktab " + id + " " + describe_tabs(object);
        case Kind::BUTTON:
            return "button " + id + " " +
                   in_quotes(toolkit_text(static_cast<QAbstractButton*>(w)->text()));
        case Kind::STRING: {
            QLineEdit* edit = static_cast<QLineEdit*>(w);
            return "string " + id + " " + label + " limit " + std::to_string(edit->maxLength()) +
                   (edit->echoMode() == QLineEdit::Password ? " hidden" : "") +
                   (object->reports ? " reports" : "") + " " + in_quotes(bytes_of(edit->text()));
        }
        case Kind::INTEGER: {
            QSpinBox* spin = static_cast<QSpinBox*>(w);
            return "integer " + id + " " + label + " range " + std::to_string(spin->minimum()) +
                   ".." + std::to_string(spin->maximum()) + " " + std::to_string(spin->value());
        }
        case Kind::CHECKBOX: {
            QCheckBox* box = static_cast<QCheckBox*>(w);
            return "checkbox " + id + " " + in_quotes(bytes_of(box->text())) +
                   (box->isChecked() ? " on" : " off") + (object->reports ? " reports" : "");
        }
        case Kind::LISTBROWSER: {
            QTreeView* view = static_cast<QTreeView*>(w);
            return "listbrowser " + id + " " + label + " " + in_quotes(columns_of(object)) +
                   (view->header()->isHidden() ? "" : " titles") + " rows " +
                   std::to_string(view->model()->rowCount());
        }
        case Kind::SPACE: return "space";
        case Kind::BEVEL: return "bevel";
    }
    return "";
}

void describe_tree(Object* object, int depth, std::string* text) {
    std::string line = line_of(object);
    if (!line.empty()) {
        bool disabled = object->widget != nullptr && object->kind != Kind::WINDOW &&
                        !object->widget->isEnabledTo(object->widget->window());
        *text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + line +
                 (disabled ? " disabled" : "") + "\n";
    }
    for (Object* child : object->children) {
        describe_tree(child, depth + 1, text);
    }
}

}  // namespace

void queue_input(Object* window_object, std::uint32_t event) {
    as_kind<WindowObject>(window_object)->input.queue(event);
}

void focus(Object* gadget) {
    built(gadget);
    reveal(gadget->widget);
    activate(gadget->widget);
    gadget->widget->setFocus(Qt::TabFocusReason);
}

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
    QTest::keyClick(target, static_cast<Qt::Key>(QChar::fromLatin1(letter).toUpper().unicode()),
                    Qt::AltModifier);
    // A shortcut shows the button pressed for a moment before it clicks.
    QAbstractButton* button = button_with_shortcut(top, letter);
    if (button != nullptr) {
        (void)QTest::qWaitFor([button] { return !button->isDown(); }, 1000);
    }
}

void type_text(Object* string_gadget, const char* text) {
    focus(string_gadget);
    QLineEdit* edit = static_cast<QLineEdit*>(string_gadget->widget);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Delete);
    // Each byte as the key that gives its character.
    for (QChar c : from_bytes(text)) {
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
    spin->interpretText();
}

void click_checkbox(Object* checkbox) {
    built(checkbox);
    reveal(checkbox->widget);
    activate(checkbox->widget);
    QCheckBox* box = static_cast<QCheckBox*>(checkbox->widget);
    int indicator = box->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier,
                      QPoint(indicator / 2, box->height() / 2));
}

void choose_row(Object* listbrowser, int row) {
    built(listbrowser);
    QTreeView* view = static_cast<QTreeView*>(listbrowser->widget);
    view->selectionModel()->setCurrentIndex(
        view->model()->index(row, 0),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void choose_tab(Object* clicktab, int tab) {
    built(clicktab);
    static_cast<QTabWidget*>(clicktab->widget)->tabBar()->setCurrentIndex(tab);
}

void close_window(Object* window_object) { window_object->widget->close(); }

bool is_enabled(Object* gadget) {
    QWidget* widget = built(gadget)->widget;
    return widget->isEnabledTo(widget->window());
}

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
    return bytes_of(box->windowTitle()) + "|" + bytes_of(box->text()) + "|" + buttons;
}

void answer_requester(Object* window_object, const char* name) {
    QMessageBox* box = requester(window_object);
    if (box == nullptr || box->buttons().isEmpty()) {
        return;
    }
    QAbstractButton* pressed = box->buttons().last();
    for (QAbstractButton* button : box->buttons()) {
        if (name != nullptr && toolkit_text(button->text()) == name) {
            pressed = button;
        }
    }
    QTest::mouseClick(pressed, Qt::LeftButton, Qt::NoModifier, pressed->rect().center());
}

std::string describe(Object* window_object) {
    make_every_page(built(window_object));
    std::string text;
    describe_tree(window_object, 0, &text);
    return text;
}

}  // namespace intuition
