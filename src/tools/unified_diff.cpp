#include "tools/unified_diff.h"

#include <algorithm>
#include <vector>

namespace {

constexpr std::size_t CONTEXT = 3;

// Past this many differing lines the lines between the first and the last
// difference are shown as one change, so that time and memory stay small.
constexpr long LONGEST_SCRIPT = 2000;

using Lines = std::vector<std::string_view>;

// The lines of `text`, each with its newline where it has one.
Lines lines_of(std::string_view text) {
    Lines lines;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

enum Step { KEEP, DROP, ADD };

// The shortest steps from `a` to `b` (Myers' greedy algorithm), or, when
// more than LONGEST_SCRIPT lines differ, every line of `a` dropped and every
// line of `b` added.
std::vector<Step> edit_steps(const Lines& a, const Lines& b) {
    long n = static_cast<long>(a.size());
    long m = static_cast<long>(b.size());
    long most = std::min(n + m, LONGEST_SCRIPT);
    std::vector<long> v(static_cast<std::size_t>(2 * most + 3), 0);
    std::vector<std::vector<long>> trace;
    auto at = [&](long k) -> long& { return v[static_cast<std::size_t>(k + most + 1)]; };
    long found = -1;
    for (long d = 0; d <= most && found < 0; ++d) {
        for (long k = -d; k <= d; k += 2) {
            long x = (k == -d || (k != d && at(k - 1) < at(k + 1))) ? at(k + 1) : at(k - 1) + 1;
            long y = x - k;
            while (x < n && y < m &&
                   a[static_cast<std::size_t>(x)] == b[static_cast<std::size_t>(y)]) {
                ++x;
                ++y;
            }
            at(k) = x;
            if (x >= n && y >= m) {
                found = d;
                break;
            }
        }
        trace.push_back(v);
    }
    std::vector<Step> steps;
    if (found < 0) {
        steps.assign(static_cast<std::size_t>(n), DROP);
        steps.insert(steps.end(), static_cast<std::size_t>(m), ADD);
        return steps;
    }
    long x = n;
    long y = m;
    for (long d = found; d > 0; --d) {
        const std::vector<long>& before = trace[static_cast<std::size_t>(d - 1)];
        auto was = [&](long k) { return before[static_cast<std::size_t>(k + most + 1)]; };
        long k = x - y;
        bool down = k == -d || (k != d && was(k - 1) < was(k + 1));
        long previous_k = down ? k + 1 : k - 1;
        long previous_x = was(previous_k);
        long previous_y = previous_x - previous_k;
        while (x > previous_x + (down ? 0 : 1) && y > previous_y + (down ? 1 : 0)) {
            steps.push_back(KEEP);
            --x;
            --y;
        }
        steps.push_back(down ? ADD : DROP);
        x = previous_x;
        y = previous_y;
    }
    while (x > 0) {
        steps.push_back(KEEP);
        --x;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// "START,COUNT" of a hunk's side, as diff writes it: an empty side starts
// at the line before it.
std::string range(std::size_t start, std::size_t count) {
    return std::to_string(count == 0 ? start : start + 1) + "," + std::to_string(count);
}

void append_line(std::string* out, char mark, std::string_view line, ShownLine shown) {
    out->push_back(mark);
    out->append(shown(line));
    if (line.empty() || line.back() != '\n') {
        out->append("\n\\ No newline at end of file\n");
    }
}

struct Diff {
    const Lines& a;
    const Lines& b;
    std::size_t offset;  // of the lines given, in the whole texts
    ShownLine shown;
    std::vector<Step> steps;
    std::string out;

    // Appends the hunk of steps[first, last).
    void hunk(std::size_t first, std::size_t last, std::size_t x, std::size_t y) {
        std::string lines;
        std::size_t old_count = 0;
        std::size_t new_count = 0;
        std::size_t i = x;
        std::size_t j = y;
        for (std::size_t s = first; s < last; ++s) {
            if (steps[s] == KEEP) {
                append_line(&lines, ' ', a[i++], shown);
                ++j;
                ++old_count;
                ++new_count;
            } else if (steps[s] == DROP) {
                append_line(&lines, '-', a[i++], shown);
                ++old_count;
            } else {
                append_line(&lines, '+', b[j++], shown);
                ++new_count;
            }
        }
        out += "@@ -" + range(offset + x, old_count) + " +" + range(offset + y, new_count) +
               " @@\n" + lines;
    }

    // Groups the changes, each with CONTEXT lines around it, into hunks.
    void hunks() {
        std::size_t s = 0;
        std::size_t x = 0;
        std::size_t y = 0;
        while (s < steps.size()) {
            if (steps[s] == KEEP) {
                ++s, ++x, ++y;
                continue;
            }
            std::size_t back = 0;
            while (back < CONTEXT && back < s && steps[s - back - 1] == KEEP) {
                ++back;
            }
            std::size_t first = s - back;
            std::size_t hunk_x = x - back;
            std::size_t hunk_y = y - back;
            std::size_t kept = 0;
            for (; s < steps.size() && kept <= 2 * CONTEXT; ++s) {
                kept = steps[s] == KEEP ? kept + 1 : 0;
                x += steps[s] != ADD ? 1 : 0;
                y += steps[s] != DROP ? 1 : 0;
            }
            std::size_t end = s - (kept > CONTEXT ? kept - CONTEXT : 0);
            hunk(first, end, hunk_x, hunk_y);
        }
    }
};

}  // namespace

std::string unified_diff(std::string_view before, std::string_view after, const std::string& label,
                         ShownLine shown) {
    if (before == after) {
        return "";
    }
    Lines old_lines = lines_of(before);
    Lines new_lines = lines_of(after);
    // What both begin and end with is kept out of the search, but for the
    // context that a hunk shows.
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
    std::size_t around = std::min(tail, CONTEXT);
    Lines a(old_lines.begin() + static_cast<long>(start),
            old_lines.end() - static_cast<long>(tail - around));
    Lines b(new_lines.begin() + static_cast<long>(start),
            new_lines.end() - static_cast<long>(tail - around));
    Diff diff{a, b, start, shown, {}, "--- " + label + "\n+++ " + label + "\n"};
    Lines middle_a(a.begin() + static_cast<long>(head - start),
                   a.end() - static_cast<long>(around));
    Lines middle_b(b.begin() + static_cast<long>(head - start),
                   b.end() - static_cast<long>(around));
    diff.steps.assign(head - start, KEEP);
    std::vector<Step> middle = edit_steps(middle_a, middle_b);
    diff.steps.insert(diff.steps.end(), middle.begin(), middle.end());
    diff.steps.insert(diff.steps.end(), around, KEEP);
    diff.hunks();
    return diff.out;
}
