// A row of a list browser: a list node that points at the texts of its columns.
//
// The texts are not copied: a list browser shows whatever the buffers hold
// when it draws. An entry of the program is built as one block that starts
// with this header and keeps its texts behind it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/exec/alloc.h"
#include "platform/exec/list.h"

namespace intuition {

inline constexpr int LISTBROWSER_MAX_COLUMNS = 6;

struct ListBrowserNode : exec::Node {
    std::uint8_t column_count = 0;
    const char* column_text[LISTBROWSER_MAX_COLUMNS] = {};
};

// A new row of type T (derived from ListBrowserNode) with `columns` empty
// column texts, or none when memory runs out. One allocation.
template <class T>
T* AllocListBrowserNode(int columns) {
    T* node = exec::alloc_object<T>();
    if (node != nullptr) {
        node->column_count = static_cast<std::uint8_t>(columns);
        for (int i = 0; i < columns; ++i) {
            node->column_text[i] = "";
        }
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

// Points column `column` of `node` at `text`, which must outlive the row.
inline void SetListBrowserNodeText(ListBrowserNode* node, int column, const char* text) {
    node->column_text[column] = text;
}

// Frees a row made by AllocListBrowserNode, with the entry it holds.
template <class T>
void FreeListBrowserNode(T* node) {
    exec::free_object(node);
}

}  // namespace intuition
