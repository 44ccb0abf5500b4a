/*
 * Turns one plain record of a window's object into one line of text, so that the same values give
 * the same line whichever backend read them. described_line picks the body by the object's kind
 * through body_of, then adds the indentation, the disabled mark and the line break. describe_tree
 * calls it for an object before its children, one step deeper for each level. Nothing here keeps
 * state between calls.
 */
#include "platform/intuition/description.h"

namespace intuition {

namespace {

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The word brings its own leading space, so callers append flags directly and an unset one leaves
// no gap.
std::string flag(bool set, const char* word) { return set ? std::string(" ") + word : ""; }

// The tabs as "tab|tab|...".
std::string tabs_text(const std::vector<std::string>& tabs) {
    std::string text;
    for (const std::string& tab : tabs) {
        if (!text.empty()) {
            text += '|';
        }
        text += tab;
    }
    return text;
}

// The columns as "title:percent|...".
std::string columns_text(const std::vector<DescribedColumn>& columns) {
    std::string text;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Testing the index rather than the text keeps the bar even after a column with an empty
        // title.
        if (i > 0) {
            text += '|';
        }
        text += columns[i].title + ":" + std::to_string(columns[i].percent);
    }
    return text;
}

std::string group_line(const Described& group) {
    std::string line = group.vertical ? "group vertical" : "group horizontal";
    if (!group.text.empty()) {
        line += " ";
        line += quoted(group.text);
    }
    return line;
}

// Flags stand between the limit and the contents, as in: string 3 "Name" limit 32 hidden "abc".
std::string field_line(const Described& field) {
    return "string " + std::to_string(field.id) + " " + quoted(field.label) + " limit " +
           std::to_string(field.limit) + flag(field.hidden, "hidden") +
           flag(field.reports, "reports") + " " + quoted(field.text);
}

std::string number_line(const Described& number) {
    return "integer " + std::to_string(number.id) + " " + quoted(number.label) + " range " +
           std::to_string(number.lowest) + ".." + std::to_string(number.highest) + " " +
           std::to_string(number.number);
}

std::string list_line(const Described& list) {
    return "listbrowser " + std::to_string(list.id) + " " + quoted(list.label) + " " +
           quoted(columns_text(list.columns)) + flag(list.titles, "titles") + " rows " +
           std::to_string(list.number);
}

// The line without its indentation and state.
std::string body_of(const Described& object) {
    std::string id = std::to_string(object.id);
    switch (object.kind) {
        case Kind::LABEL: return "";
        case Kind::WINDOW: return "window " + quoted(object.text);
        case Kind::GROUP: return group_line(object);
        case Kind::PAGES: return "pages";
        case Kind::CLICKTAB:
            return "clicktab " + id + " " + quoted(tabs_text(object.tabs)) + " current " +
                   std::to_string(object.number);
        case Kind::BUTTON: return "button " + id + " " + quoted(object.text);
        case Kind::STRING: return field_line(object);
        case Kind::INTEGER: return number_line(object);
        case Kind::CHECKBOX:
            return "checkbox " + id + " " + quoted(object.text) + (object.on ? " on" : " off") +
                   flag(object.reports, "reports");
        case Kind::LISTBROWSER: return list_line(object);
        case Kind::SPACE: return "space";
        case Kind::BEVEL: return "bevel";
    }
    // Reached only by a value outside the enumerators, which then gets no line, like a label.
    return "";
}

}  // namespace

// A disabled button with id 5 and text "_Save" at depth 2 gives four spaces, then: button 5
// "_Save" disabled.
std::string described_line(const Described& object, int depth) {
    std::string body = body_of(object);
    // Tested before indenting, since otherwise a label would leave a line of bare spaces.
    if (body.empty()) {
        return "";
    }
    bool disabled = object.disabled && object.kind != Kind::WINDOW;
    return std::string(static_cast<std::size_t>(depth) * 2, ' ') + body +
           flag(disabled, "disabled") + "\n";
}

}  // namespace intuition
