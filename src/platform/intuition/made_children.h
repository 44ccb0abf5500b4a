// What every backend's groups do with the children they were given.
#pragma once

#include <initializer_list>
#include <vector>

#include "platform/intuition/intuition.h"

namespace intuition {

// Whether every child was made; when one is missing (none), the others are
// disposed, since the group that would own them is not made.
bool all_made(const std::vector<Child>& children);
// The same for the pages of a page group, and the make-failure switch asked
// for the group itself.
bool page_group_may_be_made(std::initializer_list<Object*> pages);

}  // namespace intuition
