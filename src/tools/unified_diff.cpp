#include "tools/unified_diff.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t CONTEXT = 3;

// The lines of `text`, each with its newline where it has one.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// "START,COUNT" of a hunk's side, as diff writes it: an empty side starts
// at the line before it.
std::string range(std::size_t start, std::size_t count) {
    return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

void append_line(std::string* out, char mark, std::string_view line) {
    out->push_back(mark);
    out->append(line);
    if (line.empty() || line.back() != '\n') {
        out->append("\n\\ No newline at end of file\n");
    }
}

}  // namespace

std::string unified_diff(std::string_view before, std::string_view after,
                         const std::string& label) {
    if (before == after) {
        return "";
    }
    std::vector<std::string_view> old_lines = lines_of(before);
    std::vector<std::string_view> new_lines = lines_of(after);
    std::size_t shared = std::min(old_lines.size(), new_lines.size());
    std::size_t head = 0;
    while (head < shared && old_lines[head] == new_lines[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < shared - head &&
           old_lines[old_lines.size() - 1 - tail] == new_lines[new_lines.size() - 1 - tail]) {
        ++tail;
    }
    std::size_t start = head - std::min(head, CONTEXT);
    std::size_t after_context = std::min(tail, CONTEXT);
    std::size_t old_end = old_lines.size() - tail + after_context;
    std::size_t new_end = new_lines.size() - tail + after_context;
    std::string out = "--- " + label + "\n+++ " + label + "\n@@ -" + range(start, old_end - start) +
                      " +" + range(start, new_end - start) + " @@\n";
    for (std::size_t i = start; i < head; ++i) {
        append_line(&out, ' ', old_lines[i]);
    }
    for (std::size_t i = head; i < old_lines.size() - tail; ++i) {
        append_line(&out, '-', old_lines[i]);
    }
    for (std::size_t i = head; i < new_lines.size() - tail; ++i) {
        append_line(&out, '+', new_lines[i]);
    }
    for (std::size_t i = old_lines.size() - tail; i < old_end; ++i) {
        append_line(&out, ' ', old_lines[i]);
    }
    return out;
}
