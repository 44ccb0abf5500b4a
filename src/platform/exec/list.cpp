/*
 * Links nodes into a ring through the list's head, so an empty list and both ends need no special
 * case. The insertions differ only in the predecessor they pass to link_after.
 */
#include "platform/exec/list.h"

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

void AddTail(List* list, Node* node) { link_after(list->head.pred, node); }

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

Node* first_node(const List* list) {
    Node* node = list->head.succ;
    return !node->end ? node : nullptr;
}

Node* next_node(const Node* node) {
    Node* succ = node->succ;
    return !succ->end ? succ : nullptr;
}

}  // namespace exec
