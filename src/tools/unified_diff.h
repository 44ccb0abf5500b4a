// A unified diff of two texts, as `diff -u` prints one: the lines that
// differ between the first and the last line the texts do not share, in
// one hunk with three lines of context around it.
#pragma once

#include <string>
#include <string_view>

// The diff of `before` and `after`, headed "--- LABEL" and "+++ LABEL", or
// "" when they are the same.
std::string unified_diff(std::string_view before, std::string_view after, const std::string& label);
