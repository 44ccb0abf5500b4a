// The tree that every backend's objects make: each object owns the objects
// put into it, and knows the window object that holds it. `Node` is the
// backend's object type, `Holder` its window object, a WindowCore.
#pragma once

#include <vector>

#include "platform/intuition/window_core.h"

namespace intuition {

template <class Node, class Holder>
struct ObjectTree {
    // Makes `child` part of this object (it is disposed with it).
    void adopt(Node* child) {
        child->parent = static_cast<Node*>(this);
        children.push_back(child);
    }

    // Tells every object in the tree which window object holds it.
    void set_window(Holder* holder) {
        window = holder;
        for (Node* child : children) {
            child->set_window(holder);
        }
    }

    // Queues a gadget-up with this object's ID in its window, while open.
    void report() const {
        if (window != nullptr) {
            static_cast<WindowCore*>(window)->report_gadget_up(id);
        }
    }

    int id = 0;
    Node* parent = nullptr;
    Holder* window = nullptr;
    std::vector<Node*> children;
};

}  // namespace intuition
