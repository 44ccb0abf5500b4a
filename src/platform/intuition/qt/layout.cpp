// Layout groups, page groups and tab strips.
#include <QAccessibleWidget>
#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <vector>

#include "platform/intuition/made_children.h"
#include "platform/intuition/qt/objects.h"

namespace intuition {

namespace {

// A label image that names its field, for the keyboard and for screen readers.
struct LabelObject : Object {
    LabelObject() : Object(Kind::LABEL) {}
    QWidget* make_widget() override {
        field->build();
        QLabel* label = new QLabel(text);
        label->setBuddy(field->widget);
        return label;
    }

    QString text;
    Object* field = nullptr;
};

Object* new_label(const char* text, Object* field) {
    if (!object_may_be_made()) {
        return nullptr;
    }
    LabelObject* label = new LabelObject;
    label->text = from_bytes(text);
    label->field = field;
    field->accessible_name = label->text;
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

// A child of a group with the label beside it (none for none).
struct Cell {
    Object* label;
    Object* object;
    bool fixed;
};

void lay_out_vertically(QWidget* box, bool margins, const std::vector<Cell>& cells) {
    QGridLayout* grid = new QGridLayout(box);
    if (!margins) {
        grid->setContentsMargins(0, 0, 0, 0);
    }
    int row = 0;
    for (const Cell& cell : cells) {
        if (cell.label != nullptr) {
            grid->addWidget(cell.label->widget, row, 0);
            grid->addWidget(cell.object->widget, row, 1);
        } else {
            grid->addWidget(cell.object->widget, row, 0, 1, 2);
        }
        grid->setRowStretch(row, cell.fixed ? 0 : 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
}

void lay_out_horizontally(QWidget* box, bool margins, bool even_size,
                          const std::vector<Cell>& cells) {
    QHBoxLayout* row = new QHBoxLayout(box);
    if (!margins) {
        row->setContentsMargins(0, 0, 0, 0);
    }
    int widest = 0;
    for (const Cell& cell : cells) {
        if (cell.label != nullptr) {
            row->addWidget(cell.label->widget, 0);
        }
        row->addWidget(cell.object->widget, cell.fixed ? 0 : 1);
        if (cell.fixed) {
            widest = std::max(widest, cell.object->widget->sizeHint().width());
        }
    }
    if (even_size) {
        for (const Cell& cell : cells) {
            if (cell.fixed) {
                cell.object->widget->setMinimumWidth(widest);
            }
        }
    }
}

// Contents that scroll when their place is smaller than they want; it asks
// for all of their size, not for a part as a scroll area does.
class Scroller : public QScrollArea {
public:
    explicit Scroller(QWidget* contents) {
        setWidget(contents);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        // Its contents take the focus; it shows the one that has it, however
        // the focus came there.
        setFocusPolicy(Qt::NoFocus);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr && widget()->isAncestorOf(now)) {
                ensureWidgetVisible(now);
            }
        });
    }

    QSize sizeHint() const override { return widget()->sizeHint(); }
};

// The cells from the last separator line on stay beside the scroller that
// holds the others.
void lay_out_with_footer(QWidget* box, const std::vector<Cell>& cells) {
    auto line = std::find_if(cells.rbegin(), cells.rend(),
                             [](const Cell& cell) { return cell.object->kind == Kind::BEVEL; });
    auto footer = line == cells.rend() ? cells.end() : std::prev(line.base());
    QWidget* contents = new QWidget;
    bool margins = false;  // the scroller's frame stands around them
    lay_out_vertically(contents, margins, std::vector<Cell>(cells.begin(), footer));
    QVBoxLayout* column = new QVBoxLayout(box);
    column->addWidget(new Scroller(contents), 1);
    for (auto cell = footer; cell != cells.end(); ++cell) {
        column->addWidget(cell->object->widget, 0);
    }
}

struct GroupObject : Object {
    GroupObject() : Object(Kind::GROUP) {}
    QWidget* make_widget() override {
        QWidget* box = framed ? new QGroupBox(frame_label) : new QWidget;
        if (footer_in_view) {
            lay_out_with_footer(box, cells);
        } else if (orientation == LAYOUT_VERTICAL) {
            lay_out_vertically(box, margins, cells);
        } else {
            lay_out_horizontally(box, margins, even_size, cells);
        }
        return box;
    }

    Orientation orientation = LAYOUT_VERTICAL;
    bool framed = false;
    QString frame_label;
    bool even_size = false;
    bool margins = true;
    bool footer_in_view = false;
    std::vector<Cell> cells;
};

// Screen readers find the strip of tabs, called by its current tab, where
// the focus is, and pass over the stack of pages beneath it in silence, as
// over any plain panel.
void show_to_readers(QTabWidget* strip) {
    // The tabs take the focus, not the frame around them and their pages.
    Qt::FocusPolicy tabs = strip->tabBar()->focusPolicy();
    strip->setFocusPolicy(Qt::NoFocus);
    strip->tabBar()->setFocusPolicy(tabs);
    QAccessible::registerAccessibleInterface(
        new QAccessibleWidget(strip->findChild<QStackedWidget*>(), QAccessible::Pane));
}

// The place of a page in its tab strip. Hidden as another page is shown,
// it keeps the focus of a control on it from passing on to the next control
// outside the strip (Save, OK), which Qt would otherwise do before the strip
// gives it to the page shown: a screen reader would announce that control.
class PagePlace : public QWidget {
protected:
    bool focusNextPrevChild(bool next) override {
        return isHidden() || QWidget::focusNextPrevChild(next);
    }
};

struct ClickTabObject : Object {
    ClickTabObject() : Object(Kind::CLICKTAB) {}
    QWidget* make_widget() override {
        QTabWidget* strip = new QTabWidget;
        // Every tab stays in sight: the window grows to hold them all.
        strip->setUsesScrollButtons(false);
        show_to_readers(strip);
        PagesObject* pages = as_kind<PagesObject>(children.front());
        std::size_t tab = 0;
        for (Object* page : pages->children) {
            QWidget* place = new PagePlace;
            (new QVBoxLayout(place))->setContentsMargins(0, 0, 0, 0);
            if (page->is_built()) {
                place->layout()->addWidget(page->widget);
            }
            pages->places.push_back(place);
            strip->addTab(place, tabs[tab++]);
        }
        on(strip, &QTabWidget::currentChanged, [pages](int index) {
            pages->make_page(pages->children[static_cast<std::size_t>(index)]);
        });
        return strip;
    }

    std::vector<QString> tabs;
};

}  // namespace

void keep_footer_in_view(Object* root) {
    if (root->kind == Kind::GROUP) {
        as_kind<GroupObject>(root)->footer_in_view = true;
    }
}

Object* NewLayout(const LayoutSpec& spec, const std::vector<Child>& children) {
    if (!all_made(children)) {
        return nullptr;
    }
    std::vector<Object*> labels;
    GroupObject* group = nullptr;
    if (make_labels(children, &labels) && object_may_be_made()) {
        group = new GroupObject;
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
    group->orientation = spec.orientation;
    group->framed = spec.frame_label != nullptr;
    group->frame_label = from_bytes(spec.frame_label != nullptr ? spec.frame_label : "");
    group->even_size = spec.even_size;
    group->margins = spec.margins;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (labels[i] != nullptr) {
            group->adopt(labels[i]);
        }
        group->adopt(children[i].object);
        group->cells.push_back({labels[i], children[i].object, children[i].fixed});
    }
    return group;
}

Object* NewPageGroup(std::initializer_list<Object*> pages) {
    if (!page_group_may_be_made(pages)) {
        return nullptr;
    }
    Object* group = new PagesObject;
    for (Object* page : pages) {
        group->adopt(page);
    }
    return group;
}

Object* NewClickTab(int id, std::initializer_list<const char*> tabs, Object* pages) {
    if (!tab_strip_may_be_made(pages, tabs.size())) {
        return nullptr;
    }
    ClickTabObject* strip = new ClickTabObject;
    strip->id = id;
    for (const char* tab : tabs) {
        strip->tabs.push_back(from_bytes(tab));
    }
    strip->adopt(pages);
    return strip;
}

}  // namespace intuition
