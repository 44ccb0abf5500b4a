// A row of a list browser: a list node that gives the texts of its columns.
//
// The texts are not copied: a list browser asks the row for each column's
// text whenever it draws, and the row reads it from its entry, wherever the
// entry keeps it at that moment. An entry of the program is built as one
// block that starts with this header and keeps its texts behind it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/exec/alloc.h"
#include "platform/exec/list.h"

namespace intuition {

inline constexpr int LISTBROWSER_MAX_COLUMNS = 6;

struct ListBrowserNode : exec::Node {
    std::uint8_t column_count = 0;
    // Reads the text that column `column` (below column_count) of `row` shows.
    const char* (*column_reader)(const ListBrowserNode* row, int column) = nullptr;
};

// The text that column `column` (below the row's column count) of `node`
// shows now; it stays valid until the entry changes.
inline const char* row_text(const ListBrowserNode* node, int column) {
    return node->column_reader(node, column);
}

// The column reader of rows of type T: T's own `column_text`.
template <class T>
const char* read_column(const ListBrowserNode* row, int column) {
    return T::column_text(*static_cast<const T*>(row), column);
}

// A new row of type T with `columns` columns, or none when memory runs out.
// One allocation. T derives from ListBrowserNode and has a static
// `const char* column_text(const T& row, int column)`, which gives the text
// of each column from the row's fields.
template <class T>
T* AllocListBrowserNode(int columns) {
    T* node = exec::alloc_object<T>();
    if (node != nullptr) {
        node->column_count = static_cast<std::uint8_t>(columns);
        node->column_reader = read_column<T>;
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

// Frees a row made by AllocListBrowserNode, with the entry it holds.
template <class T>
void FreeListBrowserNode(T* node) {
    exec::free_object(node);
}

}  // namespace intuition
