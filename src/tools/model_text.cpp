/*
 * Renders settings and entries as indented lines for reading. Settings come out first, one line
 * each, then the lists, whose top-level entries are each built as a string and written in one go.
 * append_entry calls itself for what a server or virtual host owns, one depth further in. Settings
 * and entries' fields share value_text, which is where secrets are hidden.
 */
#include "tools/model_text.h"

#include "platform/dos/shown_name.h"

namespace {

std::string value_text(const Field& field, const FieldView& value, bool secrets) {
    if (field.secret && !secrets) {
        return HIDDEN;
    }
    if (field.rule.kind == FIELD_QUOTED) {
        // The view need not end in a zero byte, so it is copied into a string before being passed
        // as a C string.
        return dos::shown_name(std::string(value.text).c_str());
    }
    // Checkboxes come out as 1 or 0 here, where the JSON has true or false.
    return std::to_string(value.number);
}

void append_entry(std::string* out, const EntryRef& entry, bool secrets, int depth);

// The next node is looked up after `each` returns, so `each` must not unlink or free the node it
// is given.
template <class Each>
void each_node(const exec::List* list, Each each) {
    for (exec::Node* node = exec::first_node(list); node != nullptr; node = exec::next_node(node)) {
        each(node);
    }
}

void append_entry(std::string* out, const EntryRef& entry, bool secrets, int depth) {
    EntryView values = entry_view(entry);
    const KindInfo& kind = *entry.kind;
    out->append(static_cast<std::size_t>(depth) * 2, ' ');
    // A server's user is labelled plainly "user"; its indentation below the server shows whose it
    // is.
    out->append(kind.kind == KIND_SERVER_USER ? "user" : kind.word);
    out->append(": ");
    // The first field follows the label without its name, so the loop below starts at 1 and names
    // the others.
    out->append(value_text(kind.fields[0], values.fields[0], secrets));
    for (int i = 1; i < kind.field_count; ++i) {
        out->append(std::string(" ") + kind.fields[i].name + "=" +
                    value_text(kind.fields[i], values.fields[i], secrets));
    }
    // Ends the entry's own line before its children append theirs.
    out->push_back('\n');
    if (kind.kind == KIND_SERVER) {
        ServerNode* server = static_cast<ServerNode*>(entry.node);
        each_node(server->vhosts(), [&](exec::Node* node) {
            append_entry(out, EntryRef{&kind_table[KIND_VHOST], node, server}, secrets, depth + 1);
        });
        each_node(server->users(), [&](exec::Node* node) {
            append_entry(out, EntryRef{&kind_table[KIND_SERVER_USER], node, server}, secrets,
                         depth + 1);
        });
    } else if (kind.kind == KIND_VHOST) {
        VHostNode* host = static_cast<VHostNode*>(entry.node);
        each_node(host->paths(), [&](exec::Node* node) {
            // A path's reference carries both owners: the server from the entry and the host
            // itself.
            append_entry(out, EntryRef{&kind_table[KIND_PATH], node, entry.server, host}, secrets,
                         depth + 1);
        });
    }
}

void write_list(std::FILE* stream, EntryKind kind, const exec::List* list, bool secrets) {
    each_node(list, [&](exec::Node* node) {
        // Only one top-level entry, with what it owns, is held as text at a time.
        std::string text = entry_text(EntryRef{&kind_table[kind], node}, secrets);
        std::fwrite(text.data(), 1, text.size(), stream);
    });
}

}  // namespace

std::string setting_text(const SettingInfo& setting, bool secrets) {
    const BasicSettings& settings = basic_settings();
    // Only the part that the setting's kind uses is assigned; value_text then chooses by the
    // field's rule, so the two must agree on what is text.
    FieldValue value;
    switch (setting.kind) {
        case SETTING_TEXT: value.text = settings.text(setting.id); break;
        case SETTING_NUMBER: value.number = settings.number(setting.id); break;
        case SETTING_CHECKBOX: value.number = settings.selected(setting.id) ? 1 : 0; break;
    }
    return value_text(field_of(setting), {value.text, value.number}, secrets);
}

std::string entry_text(const EntryRef& entry, bool secrets) {
    std::string out;
    // Depth 0 puts the entry at the margin; the result ends in a newline, so entries can be
    // written one after another.
    append_entry(&out, entry, secrets, 0);
    return out;
}

void write_model_text(std::FILE* stream, bool secrets) {
    for (const SettingInfo& setting : setting_table) {
        std::fprintf(stream, "%s: %s\n", setting.keyword, setting_text(setting, secrets).c_str());
    }
    write_list(stream, KIND_INDEX, model().index_files, secrets);
    write_list(stream, KIND_MIME, model().mime_types, secrets);
    write_list(stream, KIND_USER, model().global_users, secrets);
    write_list(stream, KIND_SERVER, model().servers, secrets);
}
