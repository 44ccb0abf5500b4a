/*
 * Carries out a list of changes on the preferences in memory, in order, and counts those that
 * changed something. apply sends settings to set_setting and entries to change_entry, which finds
 * the entry and then deletes, updates or makes it. Each step hands back an Outcome, and
 * apply_changes stops at the first error or lack of memory. Changes already made stay in the
 * model, because nothing here undoes them, so the result has to be looked at before anything is
 * written.
 */
#include "tools/cli_changes.h"

#include "model/basic_settings.h"
#include "tools/cli_entries.h"

namespace {

// `changed` counts only when `error` is empty and `out_of_memory` is false; apply_changes tests
// them in that order.
struct Outcome {
    std::string error;
    bool out_of_memory = false;
    bool changed = false;
};

Outcome failed(const std::string& error) { return {error}; }

Outcome set_setting(const Assignment& assignment) {
    const SettingInfo* setting = setting_named(assignment.name);
    if (setting == nullptr) {
        return failed("unknown setting '" + assignment.name + "'");
    }
    FieldValue value;
    // The value is parsed before the settings are touched, so a wrong one leaves its setting as it
    // was.
    std::string error = parse_field(field_of(*setting), assignment.value, &value);
    if (!error.empty()) {
        return failed(assignment.name + ": " + error);
    }
    BasicSettings& settings = basic_settings();
    Outcome outcome;
    // Each case compares before it stores, since the setter overwrites the old value. Giving a
    // setting the value it already has is therefore no change.
    switch (setting->kind) {
        case SETTING_TEXT:
            outcome.changed = value.text != settings.text(setting->id);
            settings.set_text(setting->id, value.text.c_str());
            break;
        case SETTING_NUMBER:
            outcome.changed = value.number != settings.number(setting->id);
            settings.set_number(setting->id, static_cast<std::int32_t>(value.number));
            break;
        case SETTING_CHECKBOX:
            outcome.changed = (value.number != 0) != settings.selected(setting->id);
            settings.set_selected(setting->id, value.number != 0);
            break;
    }
    return outcome;
}

// The fields given for an entry of `kind`, read into `values` and marked
// in `given`.
std::string read_fields(const Change& change, EntryValues* values, std::vector<bool>* given) {
    given->assign(static_cast<std::size_t>(change.kind->field_count), false);
    for (const Assignment& assignment : change.fields) {
        const Field* field = field_named(*change.kind, assignment.name);
        if (field == nullptr) {
            return std::string("a ") + change.kind->title + " has no field '" + assignment.name +
                   "'";
        }
        // The field's place in the kind's table is also its index in `values` and `given`, so
        // field_named has to return a pointer into that same table.
        std::size_t i = static_cast<std::size_t>(field - change.kind->fields);
        if ((*given)[i]) {
            return "'" + assignment.name + "' is given twice";
        }
        std::string error = parse_field(*field, assignment.value, &(*values)[i]);
        if (!error.empty()) {
            return assignment.name + ": " + error;
        }
        (*given)[i] = true;
    }
    return "";
}

// What a new entry still needs that has no default.
std::string missing_for_new(const Change& change, const std::vector<bool>& given) {
    // Index 1 is the field right after the name in these kinds' tables; reordering a table would
    // make this test the wrong field.
    const char* needed = nullptr;
    switch (change.kind->kind) {
        case KIND_MIME: needed = given[1] ? nullptr : "type"; break;
        case KIND_USER:
        case KIND_SERVER_USER: needed = given[1] ? nullptr : "password"; break;
        case KIND_PATH: needed = given[1] ? nullptr : "actual"; break;
        default: break;
    }
    if (needed == nullptr) {
        return "";
    }
    return std::string("a new ") + change.kind->title + " needs " + needed + "=";
}

// Gives a new entry the name that picked it out; a new server named
// NAME:PORT is NAME on PORT. Returns why it cannot be named so, or "".
std::string name_new_entry(const Change& change, const std::vector<bool>& given,
                           EntryValues* values) {
    // The last of the names is the entry's own.
    std::string name = change.names.back();
    std::int64_t port = 0;
    if (change.kind->kind == KIND_SERVER && split_server_name(name, &name, &port)) {
        // port= may repeat the port in the name but not contradict it: `add server web:8080
        // port=80` is refused, while port=8080 passes. Without port=, the port comes from the
        // name.
        if (given[1] && (*values)[1].number != port) {
            return "the port of " + change.names.back() + " is " + std::to_string(port);
        }
        (*values)[1].number = port;
    }
    // The field given is compared with the name after the port is split off, so for web:8080 it
    // has to be web.
    if (given[0] && (*values)[0].text != name) {
        return std::string(change.kind->fields[0].name) + "= renames what is there; the new " +
               change.kind->title + " is named '" + name + "'";
    }
    (*values)[0].text = name;
    return "";
}

// Makes the entry that `change` adds at the place `entry` names.
Outcome make_new(const Change& change, const std::vector<bool>& given, EntryValues values,
                 EntryRef* entry) {
    std::string error = name_new_entry(change, given, &values);
    error = error.empty() ? missing_for_new(change, given) : error;
    if (!error.empty()) {
        return failed(error);
    }
    // The name came from the command's names and not through parse_field as the given fields did,
    // so it is checked here before the entry is made.
    error = check_field(change.kind->fields[0], values[0]);
    if (!error.empty()) {
        return failed(std::string(change.kind->fields[0].name) + ": " + error);
    }
    // `changed` is set even when make_entry fails; apply_changes looks at `out_of_memory` first
    // and does not count it.
    return {"", !make_entry(entry, values), true};
}

// Sets the fields that `given` marks; changed when a value is other than it was.
Outcome update(const EntryRef& entry, const std::vector<bool>& given, const EntryValues& values) {
    // Compares what the entry holds before and after, not what was given, so writing the same
    // values again reports no change.
    EntryValues before = entry_values(entry);
    if (!set_entry(entry, given, values)) {
        return {"", true, false};
    }
    EntryValues after = entry_values(entry);
    bool changed = false;
    for (std::size_t i = 0; i < before.size(); ++i) {
        changed = changed || before[i].text != after[i].text || before[i].number != after[i].number;
    }
    return {"", false, changed};
}

Outcome change_entry(const Change& change) {
    EntryRef entry;
    std::string error = find_entry(*change.kind, change.names, &entry);
    if (!error.empty()) {
        return failed(error);
    }
    bool exists = entry.node != nullptr;
    // Only add may go on without an entry; change and delete need one that is there.
    if (!exists && change.verb != VERB_ADD) {
        return failed("no " + entry_title(*change.kind, change.names));
    }
    if (change.verb == VERB_DELETE) {
        delete_entry(entry);
        return {"", false, true};
    }
    // Starts from the entry's present values, or the kind's defaults for a new one, and
    // read_fields overwrites those that are given.
    EntryValues values = exists ? entry_values(entry) : default_values(*change.kind);
    std::vector<bool> given;
    error = read_fields(change, &values, &given);
    // An add without fields is allowed: on an entry that is there it goes to update with no field
    // marked.
    if (error.empty() && change.verb == VERB_CHANGE && change.fields.empty()) {
        error = "nothing to change: give FIELD=VALUE";
    }
    if (!error.empty()) {
        return failed(error);
    }
    return exists ? update(entry, given, values) : make_new(change, given, values, &entry);
}

Outcome delete_everywhere(const Change& change) {
    const KindInfo& kind = kind_table[KIND_SERVER_USER];
    int deleted = 0;
    for (ServerNode* server : exec::entries<ServerNode>(model().servers)) {
        for (UserNode* user : exec::entries<UserNode>(server->users())) {
            if (change.names[0] == user->name.c_str()) {
                delete_entry(EntryRef{&kind, user, server});
                ++deleted;
            }
        }
    }
    // Finding no such user is an error, as it is when a single entry to delete is missing.
    if (deleted == 0) {
        return failed("no server has a user '" + change.names[0] + "'");
    }
    return {"", false, true};
}

Outcome apply(const Change& change) {
    switch (change.verb) {
        case VERB_SET: {
            Outcome all;
            // The settings of one set are stored one by one, so those before a wrong one are
            // already in place when it fails. A setting given twice ends with its last value.
            for (const Assignment& assignment : change.fields) {
                Outcome one = set_setting(assignment);
                if (!one.error.empty()) {
                    return one;
                }
                all.changed = all.changed || one.changed;
            }
            return all;
        }
        case VERB_DELETE_EVERYWHERE: return delete_everywhere(change);
        default: return change_entry(change);
    }
}

}  // namespace

Applied apply_changes(const std::vector<Change>& changes) {
    Applied applied;
    // Each change is made before the next is looked at, so a later one can build on an earlier
    // one, such as a user added to a server that the same call adds.
    for (const Change& change : changes) {
        Outcome outcome = apply(change);
        if (!outcome.error.empty()) {
            applied.error = change.where + ": " + outcome.error;
            return applied;
        }
        if (outcome.out_of_memory) {
            applied.out_of_memory = true;
            return applied;
        }
        // Counts commands, not values: `set a=1 b=2` adds one at most, and so does a delete
        // server-users that removes three users.
        applied.changed += outcome.changed ? 1 : 0;
    }
    return applied;
}
