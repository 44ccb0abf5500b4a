// What every backend's groups do with the children they were given.
#pragma once

#include <vector>

#include "platform/intuition/intuition.h"

namespace intuition {

// Whether every child was made; when one is missing (none), the others are
// disposed, since the group that would own them is not made.
bool all_made(const std::vector<Child>& children);

}  // namespace intuition
