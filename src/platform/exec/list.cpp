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
    pred->succ->pred = node;
    pred->succ = node;
}

void AddTail(List* list, Node* node) { link_after(list->head.pred, node); }

void Enqueue(List* list, Node* node) {
    Node* behind = list->head.succ;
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

namespace {

// The sort works on chains: nodes linked through `succ` alone, ended by none.

// Cuts the chain at `start` behind its first run, the nodes up to the first
// one that goes in front of its predecessor, and returns the rest.
Node* cut_run(Node* start, Before before) {
    Node* last = start;
    while (last->succ != nullptr && !before(last->succ, last)) {
        last = last->succ;
    }
    Node* rest = last->succ;
    last->succ = nullptr;
    return rest;
}

// Merges the sorted chains `a` and `b` behind `*tail`, a node of `a` first
// among nodes that neither goes in front of; returns the merged chain's last
// link.
Node** merge(Node* a, Node* b, Before before, Node** tail) {
    while (a != nullptr && b != nullptr) {
        Node** taken = before(b, a) ? &b : &a;
        *tail = *taken;
        tail = &(*taken)->succ;
        *taken = *tail;
    }
    *tail = a != nullptr ? a : b;
    while (*tail != nullptr) {
        tail = &(*tail)->succ;
    }
    return tail;
}

// Merges each two neighbouring runs of `chain` into one; returns how many
// runs it made.
int merge_runs(Node** chain, Before before) {
    Node* rest = *chain;
    Node** tail = chain;
    int runs = 0;
    while (rest != nullptr) {
        Node* a = rest;
        rest = cut_run(a, before);
        Node* b = rest;
        if (b != nullptr) {
            rest = cut_run(b, before);
        }
        tail = merge(a, b, before, tail);
        ++runs;
    }
    return runs;
}

}  // namespace

void sort_stable(List* list, Before before) {
    Node* head = &list->head;
    if (head->succ == head) {
        return;
    }
    Node* chain = head->succ;
    head->pred->succ = nullptr;
    // Each pass halves the number of runs; a chain in order is one run.
    while (merge_runs(&chain, before) > 1) {
    }
    Node* pred = head;
    for (Node* node = chain; node != nullptr; node = node->succ) {
        node->pred = pred;
        pred->succ = node;
        pred = node;
    }
    pred->succ = head;
    head->pred = pred;
}

}  // namespace exec
