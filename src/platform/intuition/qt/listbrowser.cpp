// The list browser: a view over a list of rows whose column texts it reads
// straight from the rows, when it draws them.
#include <QAbstractTableModel>
#include <QAccessible>
#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <vector>

#include "platform/intuition/listbrowser_node.h"
#include "platform/intuition/qt/objects.h"
#include "platform/intuition/shown_list.h"

namespace intuition {

namespace {

// The rows of the list shown, in list order, as the views read them. The
// only place that knows the row layout.
class RowModel : public QAbstractTableModel {
public:
    RowModel(std::vector<Column> columns, const ShownList* shown)
        : columns_(std::move(columns)), shown_(shown) {}

    // The rows change all at once between the two: the views forget theirs
    // and the selection.
    void begin_change() { beginResetModel(); }
    void end_change() { endResetModel(); }

    // The list browser goes before its view: from now on there are no rows.
    void forget_rows() {
        beginResetModel();
        shown_ = nullptr;
        endResetModel();
    }

    int width_percent(int column) const {
        return columns_[static_cast<std::size_t>(column)].width_percent;
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows().size());
    }

    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(columns_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) {
            return {};
        }
        const ListBrowserNode* row = rows()[static_cast<std::size_t>(index.row())];
        if (index.column() >= row->column_count) {
            return {};
        }
        return from_bytes(row_text(row, index.column()));
    }

    // The column's title; "" for a column without one.
    QString title(int column) const {
        const char* title = columns_[static_cast<std::size_t>(column)].title;
        return from_bytes(title != nullptr ? title : "");
    }

    // A column without a title of its own is called by the list's name
    // where assistive tools ask for its header.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
            return {};
        }
        QString text = title(section);
        return text.isEmpty() ? QVariant(list_name) : QVariant(text);
    }

    QString list_name;

private:
    const std::vector<ListBrowserNode*>& rows() const {
        static const std::vector<ListBrowserNode*> none;
        return shown_ != nullptr ? shown_->rows() : none;
    }

    std::vector<Column> columns_;
    const ShownList* shown_;
};

// Columns take their shares of the width, as far as each holds its title.
class ListView : public QTreeView {
public:
    using QTreeView::QTreeView;

    // Wide enough that each column holds its title, or a number of three
    // digits where the title is shorter.
    QSize sizeHint() const override {
        QSize hint = QTreeView::sizeHint();
        int needed = 2 * frameWidth();
        for (int column = 0; column < rows()->columnCount({}); ++column) {
            needed += least_width(column);
        }
        hint.setWidth(std::max(hint.width(), needed));
        return hint;
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QTreeView::resizeEvent(event);
        share_width();
    }

    void showEvent(QShowEvent* event) override {
        QTreeView::showEvent(event);
        share_width();
    }

    // Entering the list tells assistive tools the row it stands on, as
    // moving to a row does: after the list itself is told focused, so that
    // the row is what a screen reader says last.
    void focusInEvent(QFocusEvent* event) override {
        QTreeView::focusInEvent(event);
        QTimer::singleShot(0, this, [this] {
            if (hasFocus()) {
                tell_current_row();
            }
        });
    }

    // Up or Down that finds no row to move to (the first or last row, or
    // the only one) tells the row again, as a screen reader expects a key
    // to say something.
    void keyPressEvent(QKeyEvent* event) override {
        QModelIndex before = currentIndex();
        QTreeView::keyPressEvent(event);
        bool step = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
        if (step && before.isValid() && currentIndex() == before) {
            tell_current_row();
        }
    }

    // Qt tells assistive tools of a new current row as a focus change even
    // while the list lacks the keyboard (its rows set again after a field
    // beside it was edited): only the control with the keyboard is told
    // focused.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        if (hasFocus()) {
            QTreeView::currentChanged(current, previous);
            return;
        }
        QAbstractItemView::currentChanged(current, previous);
        viewport()->update();
    }

private:
    const RowModel* rows() const { return static_cast<const RowModel*>(model()); }

    // Tells assistive tools that the current row has the focus.
    void tell_current_row() {
        QModelIndex current = currentIndex();
        if (QAccessible::isActive() && current.isValid()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            // The header row comes first among the cells.
            focus.setChild((current.row() + 1) * rows()->columnCount({}) + current.column());
            QAccessible::updateAccessibility(&focus);
        }
    }

    int least_width(int column) const {
        int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this) +
                     header()->fontMetrics().averageCharWidth();
        int text = std::max(header()->fontMetrics().horizontalAdvance(rows()->title(column)),
                            fontMetrics().horizontalAdvance(QStringLiteral("000")));
        return text + margin;
    }

    // The columns take their shares of the width where each share holds
    // the column's title; in a list too narrow for that, each column holds
    // its title and what is left goes by the shares. The last column takes
    // what the others leave.
    void share_width() {
        int columns = rows()->columnCount({});
        int width = viewport()->width();
        int spare = width;
        bool shares_hold = true;
        for (int column = 0; column < columns; ++column) {
            spare -= least_width(column);
            shares_hold = shares_hold && width_share(column, width) >= least_width(column);
        }
        int left = width;
        for (int column = 0; column + 1 < columns; ++column) {
            int share = shares_hold ? width_share(column, width)
                                    : least_width(column) + width_share(column, std::max(spare, 0));
            header()->resizeSection(column, share);
            left -= share;
        }
        header()->resizeSection(columns - 1, std::max(left, least_width(columns - 1)));
    }

    int width_share(int column, int width) const {
        return width * rows()->width_percent(column) / 100;
    }
};

}  // namespace

// The rows and the selection exist from the start; the view over them is
// made with the window's widgets.
struct ListBrowserObject : Object, ShownList {
    ListBrowserObject(std::vector<Column> columns, bool column_titles)
        : Object(Kind::LISTBROWSER),
          rows(new RowModel(std::move(columns), this)),
          selection(new QItemSelectionModel(rows)),
          titles(column_titles) {}

    ~ListBrowserObject() override {
        if (view == nullptr) {
            delete selection;
            delete rows;
            return;
        }
        selecting = true;
        rows->forget_rows();
    }

    QWidget* make_widget() override;

    int selected_row() const override;
    void select_row(int row) override;
    void show_rows(exec::List* list) override;
    void detaching(exec::List* list) override;
    void attached(exec::List* list, int kept_row) override;
    // The keyboard stands on `row` (the last where the list is shorter),
    // none selected.
    void put_cursor(int row);

    RowModel* rows;
    QItemSelectionModel* selection;
    bool titles;
    QTreeView* view = nullptr;
    int visible_row = -1;  // the row to scroll into view when the view is made
    // While the program selects a row, the selection reports nothing.
    bool selecting = false;
    // The list detached and the row the keyboard stood on, for the keyboard
    // to stand on the same place (the next row, after a delete) when that
    // list comes back with no row selected.
    exec::List* cursor_list = nullptr;
    int cursor_row = -1;
};

QWidget* ListBrowserObject::make_widget() {
    view = new ListView;
    rows->list_name = accessible_name;
    view->setModel(rows);
    QItemSelectionModel* made_by_view = view->selectionModel();
    view->setSelectionModel(selection);
    delete made_by_view;
    rows->setParent(view);
    selection->setParent(view);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setUniformRowHeights(true);
    view->setAllColumnsShowFocus(true);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The columns share the width, so there is nothing to scroll sideways.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->header()->setVisible(titles);
    view->header()->setStretchLastSection(true);
    view->header()->setSectionsMovable(false);
    view->header()->setMinimumSectionSize(view->fontMetrics().averageCharWidth());
    if (visible_row >= 0) {
        view->scrollTo(rows->index(visible_row, 0));
    }
    return view;
}

int ListBrowserObject::selected_row() const {
    QModelIndexList selected = selection->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void ListBrowserObject::select_row(int row) {
    selecting = true;
    if (row < 0) {
        selection->clearSelection();
        selection->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        selection->setCurrentIndex(rows->index(row, 0),
                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    selecting = false;
}

void ListBrowserObject::show_rows(exec::List* list) {
    visible_row = -1;
    selecting = true;
    rows->begin_change();
    ShownList::show_rows(list);
    rows->end_change();
    selecting = false;
}

void ListBrowserObject::detaching(exec::List* list) {
    cursor_list = list;
    cursor_row = selection->currentIndex().row();
}

void ListBrowserObject::attached(exec::List* list, int kept_row) {
    if (kept_row < 0 && list != nullptr && list == cursor_list) {
        put_cursor(cursor_row);
    }
    cursor_list = nullptr;
}

void ListBrowserObject::put_cursor(int row) {
    int last = row_count() - 1;
    if (row < 0 || last < 0) {
        return;
    }
    selecting = true;
    selection->setCurrentIndex(rows->index(std::min(row, last), 0), QItemSelectionModel::NoUpdate);
    selecting = false;
}

namespace {

ListBrowserObject* as_listbrowser(Object* object) { return as_kind<ListBrowserObject>(object); }

}  // namespace

Object* NewListBrowser(int id, std::initializer_list<Column> columns, bool column_titles) {
    if (!object_may_be_made()) {
        return nullptr;
    }
    ListBrowserObject* object = new ListBrowserObject(std::vector<Column>(columns), column_titles);
    object->id = id;
    object->on(object->selection, &QItemSelectionModel::selectionChanged, [object] {
        if (!object->selecting) {
            object->report();
        }
    });
    return object;
}

ShownList* shown_list_of(Object* listbrowser) { return as_listbrowser(listbrowser); }

std::vector<DescribedColumn> columns_of(Object* listbrowser) {
    const RowModel* rows = as_listbrowser(listbrowser)->rows;
    std::vector<DescribedColumn> columns;
    for (int column = 0; column < rows->columnCount({}); ++column) {
        columns.push_back(
            {to_bytes(rows->title(column)).toStdString(), rows->width_percent(column)});
    }
    return columns;
}

void make_visible(Object* listbrowser, int index) {
    ListBrowserObject* browser = as_listbrowser(listbrowser);
    if (index < 0) {
        return;
    }
    browser->visible_row = index;
    if (browser->view != nullptr) {
        browser->view->scrollTo(browser->rows->index(index, 0));
    }
}

}  // namespace intuition
