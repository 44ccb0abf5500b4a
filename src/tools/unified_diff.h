// A unified diff of two texts, as `diff -u` prints one: the lines that
// differ between the first and the last line the texts do not share, in
// one hunk with three lines of context around it.
#pragma once

#include <string>
#include <string_view>

// How a line of the texts is shown, its newline included; the lines are
// compared as they are.
using ShownLine = std::string (*)(std::string_view line);

// The diff of `before` and `after`, headed "--- LABEL" and "+++ LABEL", or
// "" when they are the same; each line shown as `shown` gives it.
std::string unified_diff(std::string_view before, std::string_view after, const std::string& label,
                         ShownLine shown);
