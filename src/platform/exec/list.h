// Doubly linked lists of nodes that carry a signed 8-bit priority.
//
// A list is a ring through one sentinel node, its head, which is marked as
// the end: a node can be taken out without knowing its list, and the last
// real node is the one whose successor is the end.
#pragma once

#include <cstdint>

namespace exec {

struct Node {
    Node* succ = nullptr;
    Node* pred = nullptr;
    std::int8_t pri = 0;
    bool end = false;  // set on a list's head alone
};

struct List {
    Node head;
};

// Makes `list` empty. A list must be made empty before first use.
void NewList(List* list);

// Appends `node` at the end of `list`. Inline: a reader appends an entry
// for most lines of its file.
inline void AddTail(List* list, Node* node) {
    Node* tail = list->head.pred;
    node->pred = tail;
    node->succ = &list->head;
    tail->succ = node;
    list->head.pred = node;
}

// Puts `node` in front of the first node whose priority is lower than its own,
// or at the tail when there is none: higher priorities first, and a node goes
// behind every node of the same priority.
void Enqueue(List* list, Node* node);

// Puts `node` right behind `pred`; with `pred` none, at the front of `list`.
void Insert(List* list, Node* node, Node* pred);

// Takes `node` out of the list it is in.
void Remove(Node* node);

// The list that `node` is in, whose head the walks from `node` towards
// both ends of the ring reach; none for a node in no list (one never put
// in, or taken out). Linear in the nodes between `node` and the nearer end
// of its list.
List* list_of(const Node* node);

// The most keys that sort_by_falling_key takes.
inline constexpr int MOST_KEYS = 1024;

// A node's key for sort_by_falling_key, from 0 to the number of keys - 1.
using Key = int (*)(const Node* node);

// Puts the nodes of `list` in order of falling key; nodes of the same key
// keep their order. `keys` (at most MOST_KEYS) is the number of keys there
// can be. Linear in the nodes and the keys, whatever their order.
void sort_by_falling_key(List* list, Key key, int keys);

// The first node of `list`, or none when it is empty.
inline Node* first_node(const List* list) {
    Node* node = list->head.succ;
    return !node->end ? node : nullptr;
}

// The last node of `list`, or none when it is empty.
inline Node* last_node(const List* list) {
    Node* node = list->head.pred;
    return !node->end ? node : nullptr;
}

// The node after `node` in its list, or none when `node` is the last one.
inline Node* next_node(const Node* node) {
    Node* succ = node->succ;
    return !succ->end ? succ : nullptr;
}

// Typed walks over lists whose nodes are all of one kind `T`, derived from Node.
template <class T>
T* first(const List* list) {
    return static_cast<T*>(first_node(list));
}

template <class T>
T* next(const T* entry) {
    return static_cast<T*>(next_node(entry));
}

// Walks the entries of a list of kind `T` head to tail, as in
// `for (ServerNode* server : exec::entries<ServerNode>(list))`. The walk has
// read an entry's successor before it hands the entry out, so the loop's
// body may take the entry out of the list or free it.
template <class T>
class EntryIterator {
public:
    EntryIterator() = default;
    explicit EntryIterator(T* entry) : entry_(entry), successor_(after(entry)) {}

    T* operator*() const { return entry_; }
    EntryIterator& operator++() {
        entry_ = successor_;
        successor_ = after(entry_);
        return *this;
    }
    bool operator==(const EntryIterator& other) const { return entry_ == other.entry_; }

private:
    static T* after(T* entry) { return entry != nullptr ? next(entry) : nullptr; }

    T* entry_ = nullptr;
    T* successor_ = nullptr;
};

template <class T>
struct Entries {
    const List* list;

    EntryIterator<T> begin() const { return EntryIterator<T>(first<T>(list)); }
    EntryIterator<T> end() const { return EntryIterator<T>(); }
};

template <class T>
Entries<T> entries(const List* list) {
    return {list};
}

}  // namespace exec
