// A JSON document of the model's form applied to the model.
#include <vector>

#include "model/basic_settings.h"
#include "tools/model_json.h"

namespace {

std::string at(const JsonPlace& place, const std::string& what) {
    return json_place_text(place) + ": " + what;
}

std::string expected(const JsonValue& value, const char* what, const std::string& name) {
    return at(value.place, name + " takes " + what + ", not " + json_kind_name(value.kind));
}

// The value of `field` that `value` gives, checked as the command line's
// values are.
std::string field_from_json(const Field& field, const JsonValue& value, FieldValue* out) {
    std::string name = field.name;
    if (field.rule.kind == FIELD_QUOTED) {
        if (value.kind != JSON_STRING) {
            return expected(value, "a string", name);
        }
        out->text = value.text;
    } else if (field.rule.kind == FIELD_CHECKBOX) {
        if (value.kind != JSON_BOOL) {
            return expected(value, "true or false", name);
        }
        out->number = value.boolean ? 1 : 0;
    } else {
        // `integral` is false for 1.5, but also for 1.0, for 1e3 and for a number beyond 64 bits,
        // so these are refused before check_field sees them.
        if (value.kind != JSON_NUMBER || !value.integral) {
            return at(value.place, name + ": Whole number expected");
        }
        out->number = value.number;
    }
    std::string error = check_field(field, *out);
    return error.empty() ? "" : at(value.place, name + ": " + error);
}

// The users from before the document, where entry() looks up the password of a user given without
// one. It only points at nodes of the model, so it must not be used once replace_section has
// deleted them.
struct OldUsers {
    std::vector<UserNode*> users;

    const UserNode* named(const std::string& name) const {
        for (const UserNode* user : users) {
            if (name == user->name.c_str()) {
                return user;
            }
        }
        return nullptr;
    }
};

// Takes the nodes as they are now: entries added to the list later are not among them. The nodes
// still belong to the list.
std::vector<exec::Node*> nodes_of(const exec::List* list) {
    std::vector<exec::Node*> nodes;
    for (exec::Node* node = exec::first_node(list); node != nullptr; node = exec::next_node(node)) {
        nodes.push_back(node);
    }
    return nodes;
}

// `list` must hold UserNodes, as the cast is unchecked: the global users, or the users of one
// server.
OldUsers old_users(const exec::List* list) {
    OldUsers old;
    for (exec::Node* node : nodes_of(list)) {
        old.users.push_back(static_cast<UserNode*>(node));
    }
    return old;
}

// Makes entries and settings from JSON, down the nesting: entries() calls entry() for an item, and
// entry() calls entries() again for the vhosts and users of a server and for the paths of a vhost.
// The first failure puts its message in `error` and comes back as false through all levels; what
// was made before it stays in the model.
struct Applier {
    std::string error;

    bool fail(const std::string& what) {
        error = what;
        return false;
    }
    // Has no place in front, since make_changes compares the whole text with OUT_OF_MEMORY to
    // return EXIT_UNREADABLE instead of EXIT_USAGE.
    bool no_memory() { return fail(OUT_OF_MEMORY); }

    // `users` are the old users to take passwords from, or null where none apply. `old_servers`
    // must not be null when `place` is of KIND_SERVER, as entry() then dereferences it.
    bool entries(const JsonValue& array, const std::string& name, EntryRef place,
                 const OldUsers* users, const std::vector<exec::Node*>* old_servers);
    bool entry(const JsonValue& object, EntryRef place, const OldUsers* users,
               const std::vector<exec::Node*>* old_servers);
    bool index_file(const JsonValue& value);
    bool settings(const JsonValue& object);
};

// An index file is a bare string in its array, not an object, so it does not go through entry();
// the rule of the kind's first field checks it.
bool Applier::index_file(const JsonValue& value) {
    FieldValue name;
    std::string problem = field_from_json(kind_table[KIND_INDEX].fields[0], value, &name);
    if (!problem.empty()) {
        return fail(problem);
    }
    if (index_add(name.text) == nullptr) {
        return no_memory();
    }
    return true;
}

// The server that was there under the name and port, else the name alone.
const ServerNode* old_server(const std::vector<exec::Node*>& servers, const EntryValues& values) {
    // With old servers www:80 and www:8080, a new www:8080 gets the second, and www:81 gets the
    // first of that name. So a server whose port changed still finds the passwords of its users.
    const ServerNode* by_name = nullptr;
    for (const exec::Node* node : servers) {
        const ServerNode* server = static_cast<const ServerNode*>(node);
        if (values[0].text == server->name.c_str()) {
            if (server->port == values[1].number) {
                return server;
            }
            by_name = by_name != nullptr ? by_name : server;
        }
    }
    return by_name;
}

bool Applier::entry(const JsonValue& object, EntryRef place, const OldUsers* users,
                    const std::vector<exec::Node*>* old_servers) {
    const KindInfo& kind = *place.kind;
    if (object.kind != JSON_OBJECT) {
        return fail(expected(object, "an object", std::string("a ") + kind.title));
    }
    // Fields that the document leaves out keep these defaults. `given` has a flag for each value,
    // so that a required field left out is told from one that was given its default.
    EntryValues values = default_values(kind);
    std::vector<bool> given(values.size(), false);
    // The nested arrays wait here until the entry is made, since their entries need its node as
    // owner. So the order of the members in the object does not matter.
    const JsonValue* vhosts = nullptr;
    const JsonValue* paths = nullptr;
    const JsonValue* server_users = nullptr;
    for (std::size_t m = 0; m < object.member_names.size(); ++m) {
        const std::string& name = object.member_names[m];
        const JsonValue& value = object.member_values[m];
        const Field* field = field_named(kind, name);
        if (kind.kind == KIND_SERVER && (name == "vhosts" || name == "users")) {
            (name == "vhosts" ? vhosts : server_users) = &value;
        } else if (kind.kind == KIND_VHOST && name == "paths") {
            paths = &value;
        } else if (field == nullptr) {
            return fail(at(object.member_places[m],
                           std::string("a ") + kind.title + " has no field '" + name + "'"));
        } else if (!(field->secret && value.kind == JSON_NULL)) {
            // A null for a secret does not get here and so counts as not given. The index holds
            // because `field` points into kind.fields, and `values` and `given` run parallel to
            // that.
            std::size_t i = static_cast<std::size_t>(field - kind.fields);
            std::string problem = field_from_json(*field, value, &values[i]);
            if (!problem.empty()) {
                return fail(problem);
            }
            given[i] = true;
        }
    }
    if (!given[0]) {
        return fail(at(object.place,
                       std::string("a ") + kind.title + " needs \"" + kind.fields[0].name + "\""));
    }
    bool user = kind.kind == KIND_USER || kind.kind == KIND_SERVER_USER;
    // Without a password, or with null for it, a user keeps the one that the old user of the same
    // name had. A user renamed in the document finds no old one and must give a password.
    if (user && !given[1]) {
        const UserNode* old = users != nullptr ? users->named(values[0].text) : nullptr;
        if (old == nullptr) {
            return fail(at(object.place, "a new user needs a password"));
        }
        values[1].text = old->password.c_str();
    }
    // A server's port too: the automatic port would depend on the servers
    // that the document replaces.
    bool needs_second =
        kind.kind == KIND_MIME || kind.kind == KIND_PATH || kind.kind == KIND_SERVER;
    if (needs_second && !given[1]) {
        return fail(at(object.place,
                       std::string("a ") + kind.title + " needs \"" + kind.fields[1].name + "\""));
    }
    if (!make_entry(&place, values)) {
        return no_memory();
    }
    if (kind.kind == KIND_SERVER) {
        EntryRef owner{&kind_table[KIND_VHOST], nullptr, static_cast<ServerNode*>(place.node)};
        // A server with no old one to match gets an empty OldUsers, so each of its users needs a
        // password.
        const ServerNode* old = old_server(*old_servers, values);
        OldUsers olds = old != nullptr ? old_users(old->users()) : OldUsers{};
        if (vhosts != nullptr && !entries(*vhosts, "vhosts", owner, nullptr, nullptr)) {
            return false;
        }
        owner.kind = &kind_table[KIND_SERVER_USER];
        return server_users == nullptr || entries(*server_users, "users", owner, &olds, nullptr);
    }
    if (kind.kind == KIND_VHOST && paths != nullptr) {
        EntryRef owner{&kind_table[KIND_PATH], nullptr, place.server,
                       static_cast<VHostNode*>(place.node)};
        return entries(*paths, "paths", owner, nullptr, nullptr);
    }
    return true;
}

bool Applier::entries(const JsonValue& array, const std::string& name, EntryRef place,
                      const OldUsers* users, const std::vector<exec::Node*>* old_servers) {
    if (array.kind != JSON_ARRAY) {
        return fail(expected(array, "an array", name));
    }
    for (const JsonValue& item : array.items) {
        bool made = place.kind->kind == KIND_INDEX ? index_file(item)
                                                   : entry(item, place, users, old_servers);
        if (!made) {
            return false;
        }
    }
    return true;
}

// Each setting is stored as soon as it was checked, so those before a failing one are already set.
// A setting not named, or a secret given as null, keeps its value.
bool Applier::settings(const JsonValue& object) {
    if (object.kind != JSON_OBJECT) {
        return fail(expected(object, "an object", "settings"));
    }
    for (std::size_t m = 0; m < object.member_names.size(); ++m) {
        const std::string& name = object.member_names[m];
        const JsonValue& value = object.member_values[m];
        const SettingInfo* setting = setting_named(name);
        if (setting == nullptr) {
            return fail(at(object.member_places[m], "unknown setting '" + name + "'"));
        }
        Field field = field_of(*setting);
        if (field.secret && value.kind == JSON_NULL) {
            continue;
        }
        FieldValue parsed;
        std::string problem = field_from_json(field, value, &parsed);
        if (!problem.empty()) {
            return fail(problem);
        }
        BasicSettings& plain = basic_settings();
        switch (setting->kind) {
            case SETTING_TEXT: plain.set_text(setting->id, parsed.text.c_str()); break;
            case SETTING_NUMBER:
                plain.set_number(setting->id, static_cast<std::int32_t>(parsed.number));
                break;
            case SETTING_CHECKBOX: plain.set_selected(setting->id, parsed.number != 0); break;
        }
    }
    return true;
}

struct Section {
    const char* name;
    EntryKind kind;
};

const Section SECTIONS[] = {
    {"indexfiles", KIND_INDEX},
    {"mimetypes", KIND_MIME},
    {"users", KIND_USER},
    {"servers", KIND_SERVER},
};

// Replaces the list of `section` with the entries of `array`: the new ones
// are made behind the old, which go once all were made.
bool replace_section(Applier& applier, const Section& section, const JsonValue& array) {
    EntryRef place{&kind_table[section.kind]};
    // Taken before entries() adds to the list, or the loop below would delete the new entries too.
    // The old nodes must outlive entries(), which reads passwords from them.
    std::vector<exec::Node*> old = nodes_of(list_of(place));
    OldUsers users = section.kind == KIND_USER ? old_users(model().global_users) : OldUsers{};
    bool made = applier.entries(array, section.name, place, &users, &old);
    // This runs after a failure too, so the model then holds only part of the document and must
    // not be written; try_changes returns before any writing.
    for (exec::Node* node : old) {
        delete_entry(EntryRef{place.kind, node});
    }
    return made;
}

}  // namespace

std::string apply_document(const JsonValue& document) {
    if (document.kind != JSON_OBJECT) {
        return expected(document, "an object", "the document");
    }
    Applier applier;
    // The members are applied in the order they come. A list left out stays as it is, while
    // "mimetypes": [] empties that list.
    for (std::size_t m = 0; m < document.member_names.size(); ++m) {
        const std::string& name = document.member_names[m];
        const JsonValue& value = document.member_values[m];
        bool known = name == "settings";
        if (known && !applier.settings(value)) {
            return applier.error;
        }
        for (const Section& section : SECTIONS) {
            if (name == section.name) {
                known = true;
                if (!replace_section(applier, section, value)) {
                    return applier.error;
                }
            }
        }
        if (!known) {
            return at(document.member_places[m], "unknown member '" + name + "'");
        }
    }
    return "";
}
