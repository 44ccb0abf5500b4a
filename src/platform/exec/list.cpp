#include "platform/exec/list.h"

#include <cstring>

namespace exec {

void NewList(List* list) {
    list->head.succ = &list->head;
    list->head.pred = &list->head;
    list->head.end = true;
}

static void link_after(Node* pred, Node* node) {
    node->pred = pred;
    node->succ = pred->succ;
    // Needs the old `pred->succ`, so it precedes the next line.
    pred->succ->pred = node;
    pred->succ = node;
}

void Enqueue(List* list, Node* node) {
    Node* behind = list->head.succ;
    // Testing `end` first keeps the head's priority out of the comparison. Inserting 3 into 5, 3,
    // 1 stops at 1.
    while (!behind->end && behind->pri >= node->pri) {
        behind = behind->succ;
    }
    link_after(behind->pred, node);
}

void Insert(List* list, Node* node, Node* pred) {
    link_after(pred != nullptr ? pred : &list->head, node);
}

void Remove(Node* node) {
    node->pred->succ = node->succ;
    node->succ->pred = node->pred;
    node->succ = nullptr;
    node->pred = nullptr;
}

List* list_of(const Node* node) {
    if (node->succ == nullptr) {
        return nullptr;
    }
    const Node* ahead = node->succ;
    const Node* behind = node->pred;
    while (!ahead->end && !behind->end) {
        ahead = ahead->succ;
        behind = behind->pred;
    }
    const Node* head = ahead->end ? ahead : behind;
    // A list's head is its first member.
    return reinterpret_cast<List*>(const_cast<Node*>(head));
}

void sort_by_falling_key(List* list, Key key, int keys) {
    // Each node goes to the tail of its key's chain, in list order; then the
    // chains go back into the list, the highest key first.
    Node* heads[MOST_KEYS];
    Node* tails[MOST_KEYS];
    std::memset(heads, 0, sizeof heads[0] * static_cast<std::size_t>(keys));
    Node* head = &list->head;
    for (Node* node = head->succ; node != head; node = node->succ) {
        int k = key(node);
        if (heads[k] == nullptr) {
            heads[k] = node;
        } else {
            tails[k]->pred = node;  // a chain links through `pred` while it is made
        }
        tails[k] = node;
    }
    Node* last = head;
    for (int k = keys - 1; k >= 0; --k) {
        Node* node = heads[k];
        while (node != nullptr) {
            Node* next = node != tails[k] ? node->pred : nullptr;
            last->succ = node;
            node->pred = last;
            last = node;
            node = next;
        }
    }
    last->succ = head;
    head->pred = last;
}

}  // namespace exec
