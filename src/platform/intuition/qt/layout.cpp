// Layout groups, page groups and tab strips.
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <vector>

#include "platform/intuition/made_children.h"
#include "platform/intuition/qt/objects.h"

namespace intuition {

namespace {

// A label image that names its field, for the keyboard and for screen readers.
Object* new_label(const char* text, Object* field) {
    if (!object_may_be_made()) {
        return nullptr;
    }
    Object* label = new Object;
    QLabel* widget = new QLabel(from_bytes(text));
    widget->setBuddy(field->widget);
    field->widget->setAccessibleName(widget->text());
    label->widget = widget;
    label->kind = Kind::LABEL;
    return label;
}

// The label objects of the children, in order (none for a child without a
// label); false when one cannot be made.
bool make_labels(const std::vector<Child>& children, std::vector<Object*>* labels) {
    for (const Child& child : children) {
        Object* label = child.label != nullptr ? new_label(child.label, child.object) : nullptr;
        if (child.label != nullptr && label == nullptr) {
            return false;
        }
        labels->push_back(label);
    }
    return true;
}

void lay_out_vertically(QWidget* box, const LayoutSpec& spec, const std::vector<Child>& children,
                        const std::vector<Object*>& labels) {
    QGridLayout* grid = new QGridLayout(box);
    if (!spec.margins) {
        grid->setContentsMargins(0, 0, 0, 0);
    }
    int row = 0;
    for (const Child& child : children) {
        Object* label = labels[static_cast<std::size_t>(row)];
        if (label != nullptr) {
            grid->addWidget(label->widget, row, 0);
            grid->addWidget(child.object->widget, row, 1);
        } else {
            grid->addWidget(child.object->widget, row, 0, 1, 2);
        }
        grid->setRowStretch(row, child.fixed ? 0 : 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
}

void lay_out_horizontally(QWidget* box, const LayoutSpec& spec, const std::vector<Child>& children,
                          const std::vector<Object*>& labels) {
    QHBoxLayout* row = new QHBoxLayout(box);
    if (!spec.margins) {
        row->setContentsMargins(0, 0, 0, 0);
    }
    int widest = 0;
    std::size_t index = 0;
    for (const Child& child : children) {
        if (labels[index] != nullptr) {
            row->addWidget(labels[index]->widget, 0);
        }
        ++index;
        row->addWidget(child.object->widget, child.fixed ? 0 : 1);
        if (child.fixed) {
            widest = std::max(widest, child.object->widget->sizeHint().width());
        }
    }
    if (spec.even_size) {
        for (const Child& child : children) {
            if (child.fixed) {
                child.object->widget->setMinimumWidth(widest);
            }
        }
    }
}

}  // namespace

Object* NewLayout(const LayoutSpec& spec, const std::vector<Child>& children) {
    if (!all_made(children)) {
        return nullptr;
    }
    std::vector<Object*> labels;
    Object* group = nullptr;
    if (make_labels(children, &labels) && object_may_be_made()) {
        group = new Object;
    }
    if (group == nullptr) {
        for (Object* label : labels) {
            DisposeObject(label);
        }
        for (const Child& child : children) {
            DisposeObject(child.object);
        }
        return nullptr;
    }
    group->widget =
        spec.frame_label != nullptr ? new QGroupBox(from_bytes(spec.frame_label)) : new QWidget;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (labels[i] != nullptr) {
            group->adopt(labels[i]);
        }
        group->adopt(children[i].object);
    }
    if (spec.orientation == LAYOUT_VERTICAL) {
        lay_out_vertically(group->widget, spec, children, labels);
    } else {
        lay_out_horizontally(group->widget, spec, children, labels);
    }
    return group;
}

Object* NewPageGroup(std::initializer_list<Object*> pages) {
    if (!page_group_may_be_made(pages)) {
        return nullptr;
    }
    Object* group = new Object;
    group->kind = Kind::PAGES;
    for (Object* page : pages) {
        group->adopt(page);
    }
    return group;
}

Object* NewClickTab(int id, std::initializer_list<const char*> tabs, Object* pages) {
    if (pages == nullptr || !object_may_be_made() || pages->children.size() != tabs.size()) {
        DisposeObject(pages);
        return nullptr;
    }
    Object* strip = new Object;
    strip->id = id;
    strip->kind = Kind::CLICKTAB;
    QTabWidget* widget = new QTabWidget;
    // Every tab stays in sight: the window grows to hold them all.
    widget->setUsesScrollButtons(false);
    const char* const* tab = tabs.begin();
    for (Object* page : pages->children) {
        widget->addTab(page->widget, from_bytes(*tab++));
    }
    strip->widget = widget;
    strip->adopt(pages);
    return strip;
}

}  // namespace intuition
