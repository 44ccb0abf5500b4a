// The count of the toolkit's objects and the switch that makes the making of
// one fail, shared by every drawing backend: each backend's object holds one
// ObjectCount, and asks object_may_be_made before it makes one.
#pragma once

namespace intuition {

// False when the make-failure switch (fail_new_object) says that this
// object fails.
bool object_may_be_made();

// A new T made of `args`, or none when object_may_be_made says no.
template <class T, class... Args>
T* made(Args... args) {
    return object_may_be_made() ? new T(args...) : nullptr;
}

// False when the open-failure switch (fail_window_open) says that this
// WM_OPEN fails.
bool window_may_open();

// Counts one object while it exists (live_objects).
class ObjectCount {
public:
    ObjectCount();
    ~ObjectCount();
    ObjectCount(const ObjectCount&) = delete;
    ObjectCount& operator=(const ObjectCount&) = delete;
};

}  // namespace intuition
