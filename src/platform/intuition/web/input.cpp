// What the page tells of a person's actions, checked as a person's keys
// would be and acted on as the other backends act on them.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "platform/intuition/marked_text.h"
#include "platform/intuition/web/json.h"
#include "platform/intuition/web/protocol.h"

namespace intuition::web {

namespace {

// Why a message is ignored, for standard error; "" when it is taken.
using Refusal = std::string;

// A member of the wrong type counts as absent, so callers need a single null test before they read
// the value.
const JsonValue* member_of(const JsonObject& message, std::string_view name, JsonValue::Type type) {
    auto found = message.find(name);
    return found != message.end() && found->second.type == type ? &found->second : nullptr;
}

WindowObject* window_of_object(Object* object) {
    // The kind is tested before the cast, and none passes through as none, so a refused lookup can
    // be handed straight in.
    return object != nullptr && object->kind == Kind::WINDOW ? static_cast<WindowObject*>(object)
                                                             : nullptr;
}

// The object that `message` names by "id", of kind `kind` (or `also`),
// that a person could act on now; none with the reason in `refusal`.
Object* named_object(const JsonObject& message, Kind kind, Refusal* refusal,
                     Kind also = Kind::LABEL) {
    // `also` left at Kind::LABEL means that there is no second kind. The tests build on one
    // another: the object must exist before its kind is read, and have a window before is_open is.
    // A window itself is exempt from the last two tests, which is how take_answer() can reach one
    // with a requester over it.
    const JsonValue* id = member_of(message, "id", JsonValue::Type::NUMBER);
    Object* object = id != nullptr ? object_of_handle(static_cast<long>(id->number)) : nullptr;
    if (object == nullptr) {
        *refusal = "no such object";
    } else if (object->kind != kind && (object->kind != also || also == Kind::LABEL)) {
        *refusal = std::string("the object is a ") + kind_name(object->kind) + ", not a " +
                   kind_name(kind);
    } else if (object->window == nullptr || !object->window->is_open) {
        *refusal = "its window is not open";
    } else if (kind != Kind::WINDOW && object->window->has_requester) {
        *refusal = "a requester is over its window";
    } else if (kind != Kind::WINDOW && (!object->is_shown() || object->is_disabled())) {
        *refusal = "it is not shown or is disabled";
    } else {
        return object;
    }
    return nullptr;
}

// A number member `name` of `message` in 0..count-1, or -1.
int index_member(const JsonObject& message, const char* name, long count) {
    const JsonValue* value = member_of(message, name, JsonValue::Type::NUMBER);
    // The range is tested before the cast, so only a number that fits is converted. With a count
    // of 3, 2.7 gives 2 and 3 gives -1; with a count of 0 every number gives -1.
    return value != nullptr && value->number >= 0 && value->number < count
               ? static_cast<int>(value->number)
               : -1;
}

// A text that a person could have typed into a field that holds `limit`
// bytes.
bool typeable(const std::string& text, int limit) {
    // The length 3 is passed because a string made from the bare literal would end at its null
    // byte and leave that byte out of the set.
    return text.size() <= static_cast<std::size_t>(limit) &&
           text.find_first_of(std::string("\n\r\0", 3)) == std::string::npos;
}

// The number typed, kept in the range; a field left empty or holding only
// a sign keeps the number it had. False for what is no number.
bool typed_number(const std::string& text, Object* field, std::int32_t* out) {
    // Both are what a field holds on the way to a number, so they are accepted and change nothing.
    if (text.empty() || text == "-") {
        *out = field->number;
        return true;
    }
    // Ten digits at most may follow the sign, leading zeros included. That keeps the value well
    // within long long, so strtoll cannot overflow; the clamp then works on the wide value before
    // it is narrowed. In a range of 0..100, "250" gives 100 and "-5" gives 0.
    std::size_t start = text[0] == '-' ? 1 : 0;
    if (text.size() - start > 10 ||
        text.find_first_not_of("0123456789", start) != std::string::npos) {
        return false;
    }
    long long value = std::strtoll(text.c_str(), nullptr, 10);
    *out = static_cast<std::int32_t>(std::clamp<long long>(value, field->lowest, field->highest));
    return true;
}

// Puts what the page's field shows into `field`; it counts as typed when
// it differs.
Refusal take_typed_text(Object* field, const std::string& text) {
    if (field->kind == Kind::STRING) {
        if (!typeable(text, field->limit)) {
            return "the text is longer than the field holds or breaks its line";
        }
        // Compared before the new text is stored. Once set, the flag stays until the edit ends or
        // the program sets the text, so typing a letter and deleting it again still counts as an
        // edit.
        field->edited = field->edited || text != field->text;
        field->text = text;
        page_shows(*field);
        return "";
    }
    std::int32_t number = 0;
    if (!typed_number(text, field, &number)) {
        return "the text is no number";
    }
    // The number after clamping is compared, not the text: in a field of 0..100 that holds 100,
    // typing "250" leaves 100 and does not count as an edit.
    field->edited = field->edited || number != field->number;
    field->number = number;
    page_shows(*field);
    return "";
}

// The field that the message names and the text it carries; none with the
// reason in `refusal`.
Object* field_and_text(const JsonObject& message, const JsonValue** text, Refusal* refusal) {
    Object* field = named_object(message, Kind::STRING, refusal, Kind::INTEGER);
    *text = member_of(message, "text", JsonValue::Type::TEXT);
    // When no field was found, the reason already in `refusal` stands, even if the text is missing
    // too.
    if (field != nullptr && *text == nullptr) {
        *refusal = "a field's message needs its text";
        return nullptr;
    }
    return field;
}

Refusal take_text(const JsonObject& message) {
    Refusal refusal;
    const JsonValue* text = nullptr;
    Object* field = field_and_text(message, &text, &refusal);
    // A field comes back only together with its text, so `text` is not null where it is read.
    return field != nullptr ? take_typed_text(field, text->text) : refusal;
}

// The edit ends: a field that reports queues its gadget-up when Return
// ended it or it was typed into since its edit began.
Refusal take_edit(const JsonObject& message) {
    Refusal refusal;
    const JsonValue* text = nullptr;
    Object* field = field_and_text(message, &text, &refusal);
    const JsonValue* end = member_of(message, "end", JsonValue::Type::TEXT);
    if (field == nullptr) {
        return refusal;
    }
    if (end == nullptr || (end->text != "return" && end->text != "leave")) {
        return "an edit ends with return or leave";
    }
    // The final text is taken before the flag is read, so a change that arrives only with this
    // message still counts. A refused text returns early and leaves the edit open.
    refusal = take_typed_text(field, text->text);
    if (!refusal.empty()) {
        return refusal;
    }
    // Saved before it is cleared, for the test below. In a field that reports, Return queues a
    // gadget-up even when nothing was typed; leaving does so only after a change.
    bool edited = field->edited;
    field->edited = false;
    // The page shows a number field's text as typed until it is told the
    // number that the edit leaves.
    if (field->kind == Kind::INTEGER) {
        page_forgets(*field);
    }
    if (field->reports && (edited || end->text == "return")) {
        field->report();
    }
    return "";
}

Refusal take_focus(const JsonObject& message) {
    const JsonValue* id = member_of(message, "id", JsonValue::Type::NUMBER);
    // Looked up ahead of named_object() to learn the kind, since controls of several kinds take
    // the focus. For an unknown handle any kind will do below, as the lookup fails there first and
    // gives the reason.
    Object* named = id != nullptr ? object_of_handle(static_cast<long>(id->number)) : nullptr;
    if (named != nullptr && !takes_focus(named)) {
        return std::string("the keyboard cannot be on a ") + kind_name(named->kind);
    }
    Refusal refusal;
    Object* control =
        named_object(message, named != nullptr ? named->kind : Kind::BUTTON, &refusal);
    if (control != nullptr) {
        control->window->focus = control;
        page_shows(*control->window);
    }
    return refusal;
}

Refusal take_press(const JsonObject& message) {
    Refusal refusal;
    Object* button = named_object(message, Kind::BUTTON, &refusal);
    if (button != nullptr) {
        // No edit is ended here; a field's edit ends by its own message, in take_edit().
        button->report();
    }
    return refusal;
}

Refusal take_check(const JsonObject& message) {
    Refusal refusal;
    Object* box = named_object(message, Kind::CHECKBOX, &refusal);
    const JsonValue* on = member_of(message, "on", JsonValue::Type::BOOLEAN);
    if (box == nullptr) {
        return refusal;
    }
    if (on == nullptr) {
        return "a checkbox needs on";
    }
    // The message carries the state wanted, not a toggle, so the same message sent twice changes
    // the box and reports once.
    if (on->flag != box->checked) {
        box->checked = on->flag;
        page_shows(*box);
        if (box->reports) {
            box->report();
        }
    }
    return "";
}

Refusal take_row(const JsonObject& message) {
    Refusal refusal;
    Object* list = named_object(message, Kind::LISTBROWSER, &refusal);
    if (list == nullptr) {
        return refusal;
    }
    int row = index_member(message, "row", list->shown.row_count());
    if (row < 0) {
        return "no such row";
    }
    // Choosing the row already selected is accepted but reports nothing.
    if (row != list->shown.selected_row()) {
        list->shown.select_row(row);
        list->report();
    }
    return "";
}

Refusal take_tab(const JsonObject& message) {
    Refusal refusal;
    Object* strip = named_object(message, Kind::CLICKTAB, &refusal);
    if (strip == nullptr) {
        return refusal;
    }
    int tab = index_member(message, "tab", static_cast<long>(strip->tabs.size()));
    if (tab < 0) {
        return "no such tab";
    }
    // The tab's index serves as the page's index. Nothing is queued, so the program is not told of
    // the turn.
    strip->pages->current = tab;
    return "";
}

Refusal take_close(const JsonObject& message) {
    Refusal refusal;
    WindowObject* window = window_of_object(named_object(message, Kind::WINDOW, &refusal));
    // named_object() lets a window with a requester through, so that case is tested here and given
    // its own reason below.
    if (window != nullptr && !window->has_requester) {
        window->input.queue(WMHI_CLOSEWINDOW);
    }
    return window != nullptr && window->has_requester ? "a requester is over the window" : refusal;
}

// The enabled, shown button of `object` whose "_" marks `letter`.
Object* button_of_letter(Object* object, char letter) {
    for (Object* child : object->children) {
        // A page not shown is passed over with all it holds, so two pages can use the same letter
        // without clashing.
        if (object->kind == Kind::PAGES && object->page_index(child) != object->current) {
            continue;
        }
        // A disabled button does not end the search, so a later enabled one with the same letter
        // can still answer. Otherwise the first match in tree order wins.
        if (child->kind == Kind::BUTTON && !child->is_disabled() &&
            shortcut_of(child->text) == letter) {
            return child;
        }
        if (Object* found = button_of_letter(child, letter)) {
            return found;
        }
    }
    return nullptr;
}

Refusal take_shortcut(const JsonObject& message) {
    Refusal refusal;
    WindowObject* window = window_of_object(named_object(message, Kind::WINDOW, &refusal));
    const JsonValue* key = member_of(message, "key", JsonValue::Type::TEXT);
    if (window == nullptr) {
        return refusal;
    }
    // The size is in bytes, so a letter that takes several bytes in UTF-8 is refused.
    if (key == nullptr || key->text.size() != 1 || window->has_requester) {
        return "a shortcut needs one letter and no requester over the window";
    }
    // Lower case makes "S" and "s" find the same button. The cast to unsigned char is needed
    // because std::tolower is undefined for negative values other than EOF.
    Object* button = button_of_letter(
        window, static_cast<char>(std::tolower(static_cast<unsigned char>(key->text[0]))));
    if (button == nullptr) {
        return "no button has that letter";
    }
    button->report();
    return "";
}

Refusal take_answer(const JsonObject& message) {
    Refusal refusal;
    WindowObject* window = window_of_object(named_object(message, Kind::WINDOW, &refusal));
    if (window == nullptr) {
        return refusal;
    }
    // The other way round from the other messages: this one needs the requester that makes them
    // refuse.
    if (!window->has_requester) {
        return "no requester is over the window";
    }
    int button =
        index_member(message, "button", static_cast<long>(window->requester.buttons.size()));
    if (button < 0) {
        return "no such button";
    }
    // Buttons count from 0 in the order the requester holds them, and that index is what gets
    // pressed.
    window->press_requester_button(button);
    return "";
}

Refusal take_message(const JsonObject& message) {
    // A new kind of message needs a row here besides its function. Types must match exactly, and a
    // message whose type is missing or not text ends as unknown.
    const struct {
        const char* type;
        Refusal (*take)(const JsonObject&);
    } takers[] = {{"focus", take_focus},  {"text", take_text},   {"edit", take_edit},
                  {"press", take_press},  {"check", take_check}, {"row", take_row},
                  {"tab", take_tab},      {"close", take_close}, {"shortcut", take_shortcut},
                  {"answer", take_answer}};
    const JsonValue* type = member_of(message, "type", JsonValue::Type::TEXT);
    for (const auto& taker : takers) {
        if (type != nullptr && type->text == taker.type) {
            return taker.take(message);
        }
    }
    return "unknown type";
}

}  // namespace

void take_line(std::string_view line) {
    std::optional<JsonObject> message = read_json_object(line);
    // An empty refusal means the message was taken. A refused one is only logged, and the next
    // line is handled as usual.
    Refusal refusal = message ? take_message(*message) : "not a JSON object of plain members";
    if (!refusal.empty()) {
        // Only the first 200 bytes are shown, which keeps a very long message from filling
        // standard error.
        std::string shown = json_text(line.substr(0, std::min<std::size_t>(line.size(), 200)));
        std::fprintf(stderr, "quillmarsh-prefs-web: message ignored (%s): %s\n", refusal.c_str(),
                     shown.c_str());
    }
}

}  // namespace intuition::web
