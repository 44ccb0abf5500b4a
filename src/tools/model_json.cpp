/*
 * Turns the settings and the entry lists into JSON text, either the whole document or one entry or
 * setting alone. Text gathers in an Out, which sends it to its stream between list entries once
 * enough has built up, and keeps it all when there is no stream. Entries nest by append_entry and
 * append_children calling each other, one list level at a time. A separator is written in front of
 * the thing it introduces, so the settings must come before the sections, which open with a comma.
 */
#include "tools/model_json.h"

#include <charconv>
#include <cstdlib>
#include <vector>

namespace {

// Text is gathered in a buffer that goes out whenever it is this full, so
// that memory does not grow with the document.
constexpr std::size_t FLUSH_AT = 1 << 16;

struct Out {
    // Null when the text is wanted in memory, as in entry_json; then nothing is flushed and `text`
    // keeps everything.
    std::FILE* stream;
    std::string text;

    void flush_if_full() {
        if (stream != nullptr && text.size() >= FLUSH_AT) {
            flush();
        }
    }
    // Needs a stream: unlike flush_if_full, it does not test for null.
    void flush() {
        std::fwrite(text.data(), 1, text.size(), stream);
        text.clear();
    }
};

void append_value(std::string* out, const Field& field, const FieldView& value, bool secrets) {
    // Tested before the kind, so a hidden secret becomes null whatever type its field has.
    if (field.secret && !secrets) {
        out->append("null");
    } else if (field.rule.kind == FIELD_QUOTED) {
        json_append_string(out, value.text);
    } else if (field.rule.kind == FIELD_CHECKBOX) {
        out->append(value.number != 0 ? "true" : "false");
    } else {
        // to_chars writes no terminating zero; the end it returns bounds the append. Even the
        // longest signed 64-bit number takes only 20 characters.
        char digits[24];
        out->append(digits, std::to_chars(digits, digits + sizeof digits, value.number).ptr);
    }
}

// What goes in front of each field's value: its name, and the comma of
// every field but the first ("name": , "port": ), made once for each kind.
// No field's name needs an escape.
struct FieldPrefixes {
    // The first index is the kind's own value, not its position in kind_table; the slots past a
    // kind's field_count stay empty.
    std::string prefix[KIND_COUNT][MOST_FIELDS];

    FieldPrefixes() {
        for (const KindInfo& kind : kind_table) {
            for (int i = 0; i < kind.field_count; ++i) {
                prefix[kind.kind][i] =
                    std::string(i > 0 ? ", \"" : "\"") + kind.fields[i].name + "\": ";
            }
        }
    }
};

const FieldPrefixes field_prefixes;

// The fields of an entry, "name": value, ... without braces.
void append_fields(std::string* out, const EntryRef& entry, bool secrets) {
    EntryView values = entry_view(entry);
    const KindInfo& kind = *entry.kind;
    for (int i = 0; i < kind.field_count; ++i) {
        out->append(field_prefixes.prefix[kind.kind][i]);
        append_value(out, kind.fields[i], values.fields[i], secrets);
    }
}

void append_indent(std::string* out, int depth) {
    out->append(static_cast<std::size_t>(depth) * 2, ' ');
}

// The entries of `list` as the lines of an array's members, at `depth`.
template <class Each>
void append_list(Out& out, const exec::List* list, int depth, Each each) {
    // Kept apart from the buffer, since a flush may have emptied it between two entries. An
    // entry's comma is written before the next one, so none trails the last, which JSON would not
    // allow.
    bool first = true;
    for (exec::Node* node = exec::first_node(list); node != nullptr; node = exec::next_node(node)) {
        out.text.append(first ? "\n" : ",\n");
        first = false;
        append_indent(&out.text, depth);
        each(node);
        out.flush_if_full();
    }
    // An empty list adds nothing at all, so the caller's brackets close up as []. Otherwise the
    // closing bracket goes on its own line, one level further out than the entries.
    if (!first) {
        out.text.push_back('\n');
        append_indent(&out.text, depth - 1);
    }
}

// Declared ahead because append_children and append_entry call each other.
void append_entry(Out& out, const EntryRef& entry, bool secrets, int depth);

void append_children(Out& out, const char* name, const KindInfo& kind, const exec::List* list,
                     const EntryRef& owner, bool secrets, int depth) {
    // The comma can be unconditional because the owner's fields, or an earlier list, already stand
    // in front.
    out.text.append(",\n");
    append_indent(&out.text, depth);
    json_append_string(&out.text, name);
    out.text.append(": [");
    append_list(out, list, depth + 1, [&](exec::Node* node) {
        // The copy carries the server, and for a path the virtual host, down to the child; only
        // the kind and node differ from one child to the next.
        EntryRef child = owner;
        child.kind = &kind;
        child.node = node;
        append_entry(out, child, secrets, depth + 1);
    });
    out.text.push_back(']');
}

// An entry; a server and a virtual host over several lines with what they own.
void append_entry(Out& out, const EntryRef& entry, bool secrets, int depth) {
    out.text.push_back('{');
    append_fields(&out.text, entry, secrets);
    if (entry.kind->kind == KIND_SERVER) {
        ServerNode* server = static_cast<ServerNode*>(entry.node);
        // Kind and node stay null here; append_children fills them in for each child.
        EntryRef owner{nullptr, nullptr, server};
        // With a server at depth 2, as in the whole document, "vhosts" is indented at depth 3 (six
        // spaces) and each virtual host at depth 4 (eight spaces).
        append_children(out, "vhosts", kind_table[KIND_VHOST], server->vhosts(), owner, secrets,
                        depth + 1);
        append_children(out, "users", kind_table[KIND_SERVER_USER], server->users(), owner, secrets,
                        depth + 1);
        // The lists left the text in the middle of a line, after a closing bracket; this puts the
        // brace under the start of the entry. Kinds that own nothing stay on one line.
        out.text.push_back('\n');
        append_indent(&out.text, depth);
    } else if (entry.kind->kind == KIND_VHOST) {
        VHostNode* host = static_cast<VHostNode*>(entry.node);
        EntryRef owner{nullptr, nullptr, entry.server, host};
        append_children(out, "paths", kind_table[KIND_PATH], host->paths(), owner, secrets,
                        depth + 1);
        out.text.push_back('\n');
        append_indent(&out.text, depth);
    }
    out.text.push_back('}');
}

// Brings a setting into the form of an entry's field, so that append_value can write both: a text
// leaves the number 0, a checkbox becomes 1 or 0.
FieldValue setting_value(const SettingInfo& setting) {
    const BasicSettings& settings = basic_settings();
    switch (setting.kind) {
        case SETTING_TEXT: return {settings.text(setting.id), 0};
        case SETTING_NUMBER: return {"", settings.number(setting.id)};
        case SETTING_CHECKBOX: return {"", settings.selected(setting.id) ? 1 : 0};
    }
    return {};
}

void append_settings(std::string* out, bool secrets) {
    out->append("  \"settings\": {");
    bool first = true;
    for (const SettingInfo& setting : setting_table) {
        out->append(first ? "\n    " : ",\n    ");
        first = false;
        json_append_string(out, setting.keyword);
        out->append(": ");
        FieldValue value = setting_value(setting);
        // field_of supplies the rule and the secret mark, so settings are hidden by the same test
        // as entries' fields.
        append_value(out, field_of(setting), {value.text, value.number}, secrets);
    }
    out->append("\n  }");
}

void append_section(Out& out, const char* name, EntryKind kind, const exec::List* list,
                    bool secrets) {
    out.text.append(",\n  ");
    json_append_string(&out.text, name);
    out.text.append(": [");
    append_list(out, list, 2, [&](exec::Node* node) {
        // Index files are written as bare strings, not as objects with fields.
        if (kind == KIND_INDEX) {
            json_append_string(&out.text, static_cast<IndexNode*>(node)->name.c_str());
            return;
        }
        append_entry(out, EntryRef{&kind_table[kind], node}, secrets, 2);
    });
    out.text.push_back(']');
}

}  // namespace

void write_model_json(std::FILE* stream, bool secrets) {
    Out out{stream, "{\n"};
    append_settings(&out.text, secrets);
    append_section(out, "indexfiles", KIND_INDEX, model().index_files, secrets);
    append_section(out, "mimetypes", KIND_MIME, model().mime_types, secrets);
    append_section(out, "users", KIND_USER, model().global_users, secrets);
    append_section(out, "servers", KIND_SERVER, model().servers, secrets);
    out.text.append("\n}\n");
    // Sends what has gathered since the last flush; a document that never filled the buffer is
    // written entirely here.
    out.flush();
}

std::string model_json(bool secrets) {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&text, &size);
    write_model_json(memory, secrets);
    // The stream must be closed before `text` and `size` are read, since closing brings them up to
    // date. The buffer then belongs to the caller, hence the free after the copy.
    std::fclose(memory);
    std::string document(text, size);
    std::free(text);
    return document;
}

std::string entry_json(const EntryRef& entry, bool secrets) {
    // Without a stream the result stays whole in out.text, however long it gets.
    Out out{nullptr, ""};
    if (entry.kind->kind == KIND_INDEX) {
        json_append_string(&out.text, static_cast<IndexNode*>(entry.node)->name.c_str());
    } else {
        append_entry(out, entry, secrets, 0);
    }
    return out.text;
}

// Gives the bare value, without the keyword that append_settings puts in front.
std::string setting_json(const SettingInfo& setting, bool secrets) {
    std::string out;
    FieldValue value = setting_value(setting);
    append_value(&out, field_of(setting), {value.text, value.number}, secrets);
    return out;
}
