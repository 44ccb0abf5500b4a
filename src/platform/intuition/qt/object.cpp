#include "platform/intuition/qt/objects.h"

#include <QLayout>

namespace intuition {

Object::~Object() {
    for (const QMetaObject::Connection& connection : connections) {
        QObject::disconnect(connection);
    }
    for (Object* child : children) {
        delete child;
    }
    // A widget in a layout goes with the widget it lies in.
    if (widget != nullptr && widget->parentWidget() == nullptr) {
        delete widget;
    }
}

void Object::build() {
    if (built) {
        return;
    }
    built = true;
    build_children();
    widget = make_widget();
    if (widget == nullptr) {
        return;
    }
    if (disabled) {
        widget->setEnabled(false);
    }
    if (!accessible_name.isEmpty()) {
        widget->setAccessibleName(accessible_name);
    }
}

void Object::build_children() {
    for (Object* child : children) {
        child->build();
    }
}

void PagesObject::build_children() {
    if (!children.empty()) {
        children.front()->build();
    }
}

namespace {

// The control before `widget` in the keyboard's order: Qt orders only
// controls that take the focus.
QWidget* control_before(QWidget* widget) {
    QWidget* before = widget->previousInFocusChain();
    while (before != widget->window() && !(before->focusPolicy() & Qt::TabFocus)) {
        before = before->previousInFocusChain();
    }
    return before;
}

}  // namespace

void PagesObject::make_page(Object* page) {
    if (page->is_built()) {
        return;
    }
    page->build();
    std::size_t index = 0;
    while (children[index] != page) {
        ++index;
    }
    QWidget* place = places[index];
    place->layout()->addWidget(page->widget);
    // Shown at once, not at Qt's next turn: it is there when its tab is.
    page->widget->show();
    // The sizes the window's layouts keep are those of the page's place
    // while it was empty: they are taken again.
    for (QWidget* holder = place; !holder->isWindow(); holder = holder->parentWidget()) {
        holder->updateGeometry();
    }
    // The page's controls come where its place is in the keyboard's order,
    // as they would had they been made with the window.
    std::vector<QWidget*> controls;
    for (QWidget* next = page->widget->nextInFocusChain(); page->widget->isAncestorOf(next);
         next = next->nextInFocusChain()) {
        if (next->focusPolicy() & Qt::TabFocus) {
            controls.push_back(next);
        }
    }
    QWidget* previous = control_before(place);
    for (QWidget* control : controls) {
        QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

Object* built(Object* object) {
    std::vector<Object*> unmade_pages;
    Object* root = object;
    for (; root->parent != nullptr; root = root->parent) {
        if (!root->is_built() && root->parent->kind == Kind::PAGES) {
            unmade_pages.push_back(root);
        }
    }
    root->build();
    for (auto page = unmade_pages.rbegin(); page != unmade_pages.rend(); ++page) {
        as_kind<PagesObject>((*page)->parent)->make_page(*page);
    }
    return object;
}

void make_every_page(Object* object) {
    if (object->kind == Kind::PAGES && object->is_built()) {
        for (Object* page : object->children) {
            as_kind<PagesObject>(object)->make_page(page);
        }
    }
    for (Object* child : object->children) {
        make_every_page(child);
    }
}

void DisposeObject(Object* object) { delete object; }

}  // namespace intuition
