// A row of a list browser: a list node that gives the texts of its columns.
//
// The texts are not copied: a list browser asks the row for each column's
// text whenever it draws, and the row reads it from its entry, wherever the
// entry keeps it at that moment. An entry of the program is built as one
// block that starts with this header and keeps its texts behind it.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/exec/alloc.h"
#include "platform/exec/list.h"

namespace intuition {

inline constexpr int LISTBROWSER_MAX_COLUMNS = 6;
inline constexpr int LISTBROWSER_MAX_KINDS = 16;

// The column count and the kind share a byte: the entries behind the header
// fill its last bytes.
struct ListBrowserNode : exec::Node {
    std::uint8_t column_count : 4 = 0;  // up to LISTBROWSER_MAX_COLUMNS
    std::uint8_t kind : 4 = 0;          // the kind of row, which tells how its texts are read
};

static_assert(LISTBROWSER_MAX_COLUMNS < 16 && LISTBROWSER_MAX_KINDS <= 16);

// Reads the text that column `column` (below its column count) of `row` shows.
using ColumnReader = const char* (*)(const ListBrowserNode* row, int column);

// The column readers of the kinds of rows made so far, by kind.
inline ColumnReader row_readers[LISTBROWSER_MAX_KINDS] = {};
inline int row_kind_count = 0;

// The text that column `column` (below the row's column count) of `node`
// shows now; it stays valid until the entry changes.
inline const char* row_text(const ListBrowserNode* node, int column) {
    return row_readers[node->kind](node, column);
}

// The column reader of rows of type T: T's own `column_text`.
template <class T>
const char* read_column(const ListBrowserNode* row, int column) {
    return T::column_text(*static_cast<const T*>(row), column);
}

// The kind of rows of type T, given when the first such row is made, so
// that a row needs one byte, not a pointer, to find its reader. A program
// has at most LISTBROWSER_MAX_KINDS types of rows.
template <class T>
std::uint8_t row_kind() {
    static const std::uint8_t kind = [] {
        assert(row_kind_count < LISTBROWSER_MAX_KINDS);
        row_readers[row_kind_count] = read_column<T>;
        return static_cast<std::uint8_t>(row_kind_count++);
    }();
    return kind;
}

// A new row of type T with `columns` columns, or none when memory runs out,
// followed by `room` bytes for its texts. One allocation. T derives from ListBrowserNode and has a
// static `const char* column_text(const T& row, int column)`, which gives the text of each column
// from the row's fields.
template <class T>
T* AllocListBrowserNode(int columns, std::size_t room = 0) {
    T* node = exec::alloc_object<T>(room);
    if (node != nullptr) {
        node->column_count = static_cast<std::uint8_t>(columns);
        node->kind = row_kind<T>();
    }
    return node;
}

// The rows of `list` (none: no rows), in list order.
inline std::vector<ListBrowserNode*> rows_in(exec::List* list) {
    std::vector<ListBrowserNode*> rows;
    if (list != nullptr) {
        for (exec::Node* node = exec::first_node(list); node != nullptr;
             node = exec::next_node(node)) {
            rows.push_back(static_cast<ListBrowserNode*>(node));
        }
    }
    return rows;
}

// The rows of the list a list browser shows, taken from the list when they
// are first asked for after it is shown, so that a list attached again
// after each entry added while nothing reads it (a file being read before
// its window is drawn) is walked once, not once an entry.
class ShownRows {
public:
    // Shows `list` (none: no rows); its rows are taken when next asked for.
    void show(exec::List* list) {
        list_ = list;
        rows_.clear();
        taken_ = false;
    }

    // The list shown; none for no list.
    exec::List* list() const { return list_; }

    // The rows of the list shown, in list order.
    const std::vector<ListBrowserNode*>& rows() const {
        if (!taken_) {
            rows_ = rows_in(list_);
            taken_ = true;
        }
        return rows_;
    }

private:
    exec::List* list_ = nullptr;
    mutable std::vector<ListBrowserNode*> rows_;
    mutable bool taken_ = false;
};

// Frees a row made by AllocListBrowserNode, with the entry it holds and the
// `room` it was made with.
template <class T>
void FreeListBrowserNode(T* node, std::size_t room = 0) {
    exec::free_object(node, room);
}

}  // namespace intuition
