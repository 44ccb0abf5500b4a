// What the page is told: the windows as they open, close and come to the
// front, and what changed in them.
#include "platform/intuition/web/protocol.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/intuition/web/json.h"

namespace intuition::web {

namespace {

// While this is -1, send_line drops its lines without counting the output as lost.
int output_fd = -1;
// Once set, nothing more is written until send_to names an output again.
bool lost = false;

void send_line(std::string line) {
    line += '\n';
    for (std::size_t done = 0; output_fd >= 0 && !lost && done < line.size();) {
        // write may take only part of the line, so `done` counts the bytes gone and the next turn
        // goes on from there.
        ssize_t written = write(output_fd, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // Any failure but an interruption ends the output for good, EAGAIN included, so the
        // descriptor has to be a blocking one.
        if (written <= 0) {
            lost = true;
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

// Starts with a comma, so it can only follow another member. `json` goes in as it is and must be
// JSON already: "limit" and "5" give ,"limit":5.
std::string member(const char* name, const std::string& json) {
    return std::string(",\"") + name + "\":" + json;
}

std::string number(long value) { return std::to_string(value); }

std::string boolean(bool value) { return value ? "true" : "false"; }

// `item` after the items of a list begun with "[" in `out`.
void add_item(std::string* out, const std::string& item) {
    // A size of 1 is the "[" alone, so the first item gets no comma.
    if (out->size() > 1) {
        *out += ',';
    }
    *out += item;
}

std::string texts(const std::vector<std::string>& list) {
    std::string out = "[";
    for (const std::string& text : list) {
        add_item(&out, json_text(text));
    }
    return out + "]";
}

std::string rows_json(const Object& list) {
    std::string out = "[";
    for (const ListBrowserNode* row : list.shown.rows()) {
        std::vector<std::string> columns;
        for (int column = 0; column < row->column_count; ++column) {
            columns.push_back(row_text(row, column));
        }
        add_item(&out, texts(columns));
    }
    return out + "]";
}

std::string requester_json(const WindowObject& window) {
    if (!window.has_requester) {
        return "false";
    }
    const Requester& requester = window.requester;
    return "{\"title\":" + json_text(requester.title) + member("body", json_text(requester.body)) +
           member("buttons", texts(requester.buttons)) + "}";
}

// The members of what changes, after the object's "id" and "disabled".
std::string changing_members(const Object& object) {
    switch (object.kind) {
        case Kind::WINDOW: {
            // The cast relies on every object of kind WINDOW being a WindowObject.
            const WindowObject& window = static_cast<const WindowObject&>(object);
            return member("title", json_text(window.text)) +
                   member("requester", requester_json(window)) +
                   member("focus", number(window.focus != nullptr ? window.focus->handle : 0));
        }
        case Kind::STRING: return member("text", json_text(object.text));
        case Kind::INTEGER: return member("number", number(object.number));
        case Kind::CHECKBOX: return member("on", boolean(object.checked));
        case Kind::LISTBROWSER: return member("selected", number(object.shown.selected_row()));
        // The tab strip has no page number of its own to send but reads that of its page group, so
        // `pages` must be set before the strip is described.
        case Kind::CLICKTAB: return member("current", number(object.pages->current));
        case Kind::PAGES: return member("current", number(object.current));
        default: return "";
    }
}

// The only member builder here that starts without a comma, so it comes first inside the braces.
// It sends the object's own `disabled` flag, not is_disabled, so disabling a group changes the
// state of the group alone.
std::string state_members(const Object& object) {
    return "\"id\":" + number(object.handle) + member("disabled", boolean(object.disabled)) +
           changing_members(object);
}

// A list browser's rows as a member; nothing for another object.
std::string rows_member(const Object& object) {
    return object.kind == Kind::LISTBROWSER ? member("rows", rows_json(object)) : "";
}

// State and rows are kept apart so that choosing another row sends the new "selected" without all
// the rows again.
WindowObject::Sent sent_of(const Object& object) {
    return {state_members(object), rows_member(object)};
}

std::string columns_json(const Object& list) {
    std::string out = "[";
    for (const WebColumn& column : list.columns) {
        add_item(&out, "{\"title\":" + json_text(column.title) +
                           member("percent", number(column.width_percent)) + "}");
    }
    return out + "]";
}

// The members that stay as they were made.
std::string static_members(const Object& object) {
    // collect_changes does not compare these members, so a change to one of them after the window
    // opened is not sent as an update.
    std::string out =
        member("kind", json_text(kind_name(object.kind))) + member("gadget", number(object.id)) +
        member("label", json_text(object.label)) + member("fixed", boolean(object.fixed));
    switch (object.kind) {
        case Kind::GROUP:
            return out + member("vertical", boolean(object.vertical)) +
                   member("frame", json_text(object.text)) +
                   member("even", boolean(object.even_size));
        case Kind::BUTTON:
        case Kind::CHECKBOX: return out + member("caption", json_text(object.text));
        case Kind::STRING:
            return out + member("limit", number(object.limit)) +
                   member("hidden", boolean(object.hidden));
        case Kind::INTEGER:
            return out + member("min", number(object.lowest)) +
                   member("max", number(object.highest));
        case Kind::CLICKTAB: return out + member("tabs", texts(object.tabs));
        case Kind::LISTBROWSER:
            return out + member("columns", columns_json(object)) +
                   member("titles", boolean(object.titles));
        default: return out;
    }
}

// Records what the page now knows of `object` and everything in it.
void remember(const Object& object, WindowObject* window) {
    window->sent[object.handle] = sent_of(object);
    for (const Object* child : object.children) {
        remember(*child, window);
    }
}

// An object whose state changed is sent with its state whole; its rows
// only when they changed.
void collect_changes(const Object& object, WindowObject* window, std::string* out) {
    // The state is built anew and compared as text with what was last sent, so no setter has to
    // mark an object as changed. The order of members must therefore stay the same from call to
    // call.
    WindowObject::Sent now = sent_of(object);
    // An object without a record gets an empty one here. Its state is never empty, so it differs
    // and is sent; page_forgets builds on this.
    WindowObject::Sent& sent = window->sent[object.handle];
    bool rows_changed = now.rows != sent.rows;
    if (now.state != sent.state || rows_changed) {
        *out += (out->empty() ? "{" : ",{") + now.state + (rows_changed ? now.rows : "") + "}";
        // Moved only after the text was added to `out`. From here on the page counts as knowing
        // this state.
        sent = std::move(now);
    }
    for (const Object* child : object.children) {
        collect_changes(*child, window, out);
    }
}

std::string window_member(const WindowObject* window) {
    return "\"window\":" + number(window->handle);
}

}  // namespace

void send_to(int fd) {
    output_fd = fd;
    lost = false;
}

bool output_lost() { return lost; }

// Goes down through the children, so one call on a window describes its whole tree.
std::string object_json(const Object& object) {
    std::string children = "[";
    for (const Object* child : object.children) {
        add_item(&children, object_json(*child));
    }
    std::string out = "{";
    out += state_members(object);
    out += rows_member(object);
    out += static_members(object);
    return out + ",\"children\":" + children + "]}";
}

// Makes the record equal to the present state, so the next send_changes finds no difference. It
// covers the whole state and the rows, not just the part a person changed. An object in no window
// has no record to set.
void page_shows(const Object& object) {
    if (object.window != nullptr) {
        object.window->sent[object.handle] = sent_of(object);
    }
}

// With the record gone the object is sent again even if its state is the same as before, for
// instance to put back a text that the page shows differently.
void page_forgets(const Object& object) {
    if (object.window != nullptr) {
        object.window->sent.erase(object.handle);
    }
}

void send_open(WindowObject* window) {
    Object* focus = window->opening_focus();
    send_line("{\"type\":\"open\"," + window_member(window) +
              member("focus", number(focus != nullptr ? focus->handle : 0)) +
              member("tree", object_json(*window)) + "}");
    // The open message carried the whole tree; without this record the first send_changes would
    // send every object once more.
    remember(*window, window);
}

void send_close(WindowObject* window) {
    send_line("{\"type\":\"close\"," + window_member(window) + "}");
}

void send_raise(WindowObject* window) {
    send_line("{\"type\":\"raise\"," + window_member(window) + "}");
}

// Each window with a change gets one line holding all its changed objects, parents before their
// children; a window without changes gets none.
void send_changes() {
    for (WindowObject* window : open_windows()) {
        std::string changed;
        collect_changes(*window, window, &changed);
        if (!changed.empty()) {
            send_line("{\"type\":\"update\"," + window_member(window) + ",\"objects\":[" + changed +
                      "]}");
        }
    }
}

}  // namespace intuition::web
