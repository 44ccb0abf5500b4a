// The test port's description of a window (describe, in testing.h), in one
// place for every backend: each backend reads its controls into plain
// records, and the lines are printed here.
#pragma once

#include <string>
#include <vector>

namespace intuition {

// What an object is, as the description tells it.
enum class Kind {
    GROUP,
    LABEL,  // no line of its own: the gadget beside it names it
    PAGES,
    CLICKTAB,
    BUTTON,
    STRING,
    INTEGER,
    CHECKBOX,
    LISTBROWSER,
    SPACE,
    BEVEL,
    WINDOW
};

// A list's column as its backend reads it.
struct DescribedColumn {
    std::string title;
    int percent = 0;
};

// One object of a window as its backend reads it, as plain values: the
// description's own formatting (quotes, bars, flags) is done here, once. A
// field that the kind does not use stays as it is.
struct Described {
    Kind kind = Kind::LABEL;
    int id = 0;
    // The window's title, the group's frame label ("" for none), the
    // button's text with its "_", the field's bytes, the checkbox's text.
    std::string text;
    std::string label;                     // a field's or list's label or accessible name
    std::vector<std::string> tabs;         // a tab strip's tabs
    std::vector<DescribedColumn> columns;  // a list's columns
    bool vertical = false;
    int limit = 0;     // the bytes a field holds
    long number = 0;   // the current tab, the number, the rows of a list
    long lowest = 0;   // a number field's range
    long highest = 0;  //
    bool hidden = false;
    bool reports = false;
    bool on = false;
    bool titles = false;
    bool disabled = false;  // never said of a window
};

// The line of `object` indented by `depth` steps, with its line break; ""
// for an object without a line.
std::string described_line(const Described& object, int depth);

// Appends the lines of `object` and of everything in it to `out`, each
// read by `read` (a Described of a `Node*`).
template <class Node, class Read>
void describe_tree(Node* object, int depth, Read read, std::string* out) {
    *out += described_line(read(object), depth);
    for (Node* child : object->children) {
        describe_tree(child, depth + 1, read, out);
    }
}

}  // namespace intuition
