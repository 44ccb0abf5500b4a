#include "platform/intuition/made_children.h"

namespace intuition {

bool all_made(const std::vector<Child>& children) {
    bool complete = true;
    for (const Child& child : children) {
        complete = complete && child.object != nullptr;
    }
    if (!complete) {
        for (const Child& child : children) {
            DisposeObject(child.object);
        }
    }
    return complete;
}

}  // namespace intuition
