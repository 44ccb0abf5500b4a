// The object that a caller knows to be of one kind, as that kind. Where
// assertions are on (the debug and sanitizer builds), an object of another
// kind, as a wrong gadget ID gives, stops the program at that call.
#pragma once

#include <cassert>

namespace intuition {

// `object` as a `T`; none stays none.
template <class T, class Base>
T* as_kind(Base* object) {
    assert(object == nullptr || dynamic_cast<T*>(object) != nullptr);
    return static_cast<T*>(object);
}

}  // namespace intuition
