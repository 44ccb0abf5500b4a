/*
 * Turns names from the command line into a place in the model, and views, changes, makes and
 * deletes the entry there. find_entry walks from a server down to its virtual hosts, paths or
 * users and fills an EntryRef with the owners and, if the entry is there, its node; the others
 * take that reference and switch on its kind to cast the node. Values travel as vectors in the
 * order of the kind's fields in kind_table, so the indices here and the table's rows must change
 * together.
 */
#include "tools/cli_entries.h"

#include <charconv>

namespace {

std::string quoted(const std::string& name) { return "'" + name + "'"; }

// The name of an entry, as its first field.
const char* name_of(EntryKind kind, const exec::Node* node) {
    switch (kind) {
        case KIND_INDEX: return static_cast<const IndexNode*>(node)->name.c_str();
        case KIND_MIME: return static_cast<const MimeNode*>(node)->extension.c_str();
        case KIND_USER:
        case KIND_SERVER_USER: return static_cast<const UserNode*>(node)->name.c_str();
        case KIND_SERVER: return static_cast<const ServerNode*>(node)->name.c_str();
        case KIND_VHOST: return static_cast<const VHostNode*>(node)->pattern.c_str();
        case KIND_PATH: return static_cast<const PathNode*>(node)->virtual_path.c_str();
        case KIND_COUNT: break;
    }
    return "";
}

// The entries of `list` whose name is `name`; a server also by NAME:PORT.
std::vector<exec::Node*> named(EntryKind kind, const exec::List* list, const std::string& name) {
    std::vector<exec::Node*> found;
    for (exec::Node* node = exec::first_node(list); node != nullptr; node = exec::next_node(node)) {
        // The match is exact, case included, and the search goes on after a hit so that find_one
        // can tell a unique name from a shared one.
        if (name == name_of(kind, node)) {
            found.push_back(node);
        }
    }
    // A whole name wins over NAME:PORT: a server itself called 'web:80' is found by the loop
    // above, and the text is split only when that found nothing.
    std::string base;
    std::int64_t port = 0;
    if (kind != KIND_SERVER || !found.empty() || !split_server_name(name, &base, &port)) {
        return found;
    }
    // The recursion ends because `base` is shorter than `name`. For 'web:80' it collects the
    // servers 'web' and keeps those on port 80; two on the same port both stay, for find_one to
    // refuse.
    for (exec::Node* node : named(kind, list, base)) {
        if (static_cast<ServerNode*>(node)->port == port) {
            found.push_back(node);
        }
    }
    return found;
}

// Indexes by the enum's value, so kind_table must keep its rows in the order of EntryKind.
const KindInfo& info(EntryKind kind) { return kind_table[kind]; }

// Finds the one entry of `kind` named `name` in `list` into `node`; with
// `may_be_missing`, none is no error.
std::string find_one(EntryKind kind, const exec::List* list, const std::string& name,
                     const std::string& where, bool may_be_missing, exec::Node** node) {
    std::vector<exec::Node*> found = named(kind, list, name);
    *node = found.size() == 1 ? found.front() : nullptr;
    // Several matches are an error even with `may_be_missing`, as none of them can be picked;
    // `*node` is then null, as it is for no match.
    if (found.size() > 1) {
        std::string hint = kind == KIND_SERVER ? "; name one with its port, as 'NAME:PORT'" : "";
        return std::to_string(found.size()) + " " + info(kind).title + "s " + quoted(name) + where +
               hint;
    }
    if (found.empty() && !may_be_missing) {
        return std::string("no ") + info(kind).title + " " + quoted(name) + where;
    }
    return "";
}

// Keeps only the low eight bits, so 300 would become 44: the number must have been held to its
// field's range before.
std::uint8_t low8(std::int64_t n) { return static_cast<std::uint8_t>(n); }

template <std::size_t N, std::size_t FIELD>
bool set_text(Text<N, FIELD>* text, const FieldValue& value) {
    return text->set(value.text);
}

bool set_user(UserNode* user, const std::vector<bool>& given, const EntryValues& values) {
    // The fields are set in turn, so a false return can leave the name changed and the password
    // not. user_set_password reports failure as 0.
    if ((given[0] && !set_text(&user->name, values[0])) ||
        (given[1] && user_set_password(user, values[1].text) == 0)) {
        return false;
    }
    if (given[2]) {
        user_set_level(user, static_cast<std::uint16_t>(values[2].number));
    }
    if (given[3]) {
        user->flags = static_cast<std::uint16_t>(values[3].number);
    }
    return true;
}

bool set_vhost(VHostNode* host, const std::vector<bool>& given, const EntryValues& values) {
    if (given[0] && !set_text(&host->pattern, values[0])) {
        return false;
    }
    // The new priority is set before the host is added again, since its place follows from it. A
    // number equal to the present priority leaves the host where it stands.
    if (given[1] && values[1].number != host->priority()) {
        vhost_set_priority(host, static_cast<std::int8_t>(values[1].number));
        ServerNode* server = host->server();
        exec::Remove(host);
        server_add_vhost(server, host);
    }
    return true;
}

bool set_path(PathNode* path, const std::vector<bool>& given, const EntryValues& values) {
    std::size_t length = path->virtual_path.length();
    if ((given[0] && !set_text(&path->virtual_path, values[0])) ||
        (given[1] && !set_text(&path->actual_path, values[1]))) {
        return false;
    }
    // The fields from 2 on are taken as the PathLevel values from 0 on, so read, dirlist, subdirs
    // and links must stand in that enum's order.
    for (int i = 0; i < LEVEL_COUNT; ++i) {
        if (given[2 + i]) {
            path_set_level(path, static_cast<PathLevel>(i), low8(values[2 + i].number));
        }
    }
    // The list is ordered by length, so only a new length moves a path: '/a' made '/b' stays put,
    // while '/a' made '/docs' goes from 2 to 5 characters and is inserted anew.
    if (path->virtual_path.length() != length) {
        VHostNode* host = path->vhost();
        exec::Remove(path);
        path_insert_sorted(host, path);
    }
    return true;
}

}  // namespace

bool split_server_name(const std::string& text, std::string* name, std::int64_t* port) {
    // The last colon counts, so the name may hold colons itself: 'a:b:80' gives 'a:b' and 80.
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data() + colon + 1, end, *port);
    // Refuses 'web:', 'web:80x' and 'web:0'. `name` is written only on success, but a refused
    // number such as 70000 does end up in `port`, which means nothing after false.
    if (error != std::errc() || stop != end || colon + 1 == text.size() || *port < 1 ||
        *port > 65535) {
        return false;
    }
    *name = text.substr(0, colon);
    return true;
}

// Resolves the owners from the outside in, each with find_one in the list of the one before.
// `names` is indexed unchecked, so it must hold as many names as the kind takes. On an error the
// node is null, though an owner already found may stay in `found`.
std::string find_entry(const KindInfo& kind, const std::vector<std::string>& names,
                       EntryRef* found) {
    *found = EntryRef{&kind};
    exec::Node* node = nullptr;
    if (kind.kind == KIND_INDEX || kind.kind == KIND_MIME || kind.kind == KIND_USER ||
        kind.kind == KIND_SERVER) {
        EntryRef place{&kind};
        std::string error = find_one(kind.kind, list_of(place), names[0], "", true, &node);
        found->node = node;
        return error;
    }
    std::string error = find_one(KIND_SERVER, model().servers, names[0], "", false, &node);
    if (!error.empty()) {
        return error;
    }
    found->server = static_cast<ServerNode*>(node);
    std::string in_server = " in server " + quoted(names[0]);
    if (kind.kind == KIND_SERVER_USER) {
        error =
            find_one(KIND_SERVER_USER, found->server->users(), names[1], in_server, true, &node);
        found->node = node;
        return error;
    }
    // A virtual host may be missing when it is itself looked for, but not when it is the owner of
    // a path.
    error = find_one(KIND_VHOST, found->server->vhosts(), names[1], in_server,
                     kind.kind == KIND_VHOST, &node);
    if (!error.empty() || kind.kind == KIND_VHOST) {
        found->node = node;
        return error;
    }
    found->vhost = static_cast<VHostNode*>(node);
    error = find_one(KIND_PATH, found->vhost->paths(), names[2],
                     " in virtual host " + quoted(names[1]) + in_server, true, &node);
    found->node = node;
    return error;
}

// The entry's own name is the last one, and its owners follow from the inside out: "path '/a' of
// virtual host '#?' of server 'web'".
std::string entry_title(const KindInfo& kind, const std::vector<std::string>& names) {
    std::string title = std::string(kind.title) + " " + quoted(names.back());
    if (kind.kind == KIND_PATH) {
        title += " of virtual host " + quoted(names[1]);
    }
    if (names.size() > 1) {
        title += " of server " + quoted(names[0]);
    }
    return title;
}

// Needs no node, but the owners are dereferenced unchecked: `server` for a virtual host or a
// server's user, `vhost` for a path.
exec::List* list_of(const EntryRef& entry) {
    switch (entry.kind->kind) {
        case KIND_INDEX: return model().index_files;
        case KIND_MIME: return model().mime_types;
        case KIND_USER: return model().global_users;
        case KIND_SERVER: return model().servers;
        case KIND_VHOST: return entry.server->vhosts();
        case KIND_PATH: return entry.vhost->paths();
        case KIND_SERVER_USER: return entry.server->users();
        case KIND_COUNT: break;
    }
    return nullptr;
}

// The texts point into the entry, so whoever changes or frees it must take entry_values first to
// keep them. Fields past the kind's count stay empty and 0.
EntryView entry_view(const EntryRef& entry) {
    const exec::Node* node = entry.node;
    auto text = [](const char* chars) { return FieldView{chars, 0}; };
    auto number = [](std::int64_t n) { return FieldView{"", n}; };
    switch (entry.kind->kind) {
        case KIND_INDEX: return {{text(static_cast<const IndexNode*>(node)->name.c_str())}};
        case KIND_MIME: {
            const MimeNode* mime = static_cast<const MimeNode*>(node);
            return {{text(mime->extension.c_str()), text(mime->type.c_str())}};
        }
        case KIND_USER:
        case KIND_SERVER_USER: {
            const UserNode* user = static_cast<const UserNode*>(node);
            return {{text(user->name.c_str()), text(user->password.c_str()), number(user->level),
                     number(user->flags)}};
        }
        case KIND_SERVER: {
            const ServerNode* server = static_cast<const ServerNode*>(node);
            return {{text(server->name.c_str()), number(server->port)}};
        }
        case KIND_VHOST: {
            const VHostNode* host = static_cast<const VHostNode*>(node);
            return {{text(host->pattern.c_str()), number(host->priority())}};
        }
        case KIND_PATH: {
            const PathNode* path = static_cast<const PathNode*>(node);
            return {{text(path->virtual_path.c_str()), text(path->actual_path.c_str()),
                     number(path->level[LEVEL_READ]), number(path->level[LEVEL_DIRLIST]),
                     number(path->level[LEVEL_SUBDIRS]), number(path->level[LEVEL_LINKS])}};
        }
        case KIND_COUNT: break;
    }
    return {};
}

EntryValues entry_values(const EntryRef& entry) {
    EntryView view = entry_view(entry);
    EntryValues values;
    for (int i = 0; i < entry.kind->field_count; ++i) {
        values.push_back({std::string(view.fields[i].text), view.fields[i].number});
    }
    return values;
}

// `given` and `values` must cover all fields of the kind, as they are indexed by field. Numbers
// are narrowed without a check, so they must already be within their fields' ranges. A false
// return may leave earlier fields set.
bool set_entry(const EntryRef& entry, const std::vector<bool>& given, const EntryValues& values) {
    exec::Node* node = entry.node;
    switch (entry.kind->kind) {
        case KIND_INDEX:
            return !given[0] || set_text(&static_cast<IndexNode*>(node)->name, values[0]);
        case KIND_MIME: {
            MimeNode* mime = static_cast<MimeNode*>(node);
            return (!given[0] || set_text(&mime->extension, values[0])) &&
                   (!given[1] || set_text(&mime->type, values[1]));
        }
        case KIND_USER:
        case KIND_SERVER_USER: return set_user(static_cast<UserNode*>(node), given, values);
        case KIND_SERVER: {
            ServerNode* server = static_cast<ServerNode*>(node);
            if (given[1]) {
                server_set_port(server, static_cast<std::uint16_t>(values[1].number));
            }
            return !given[0] || set_text(&server->name, values[0]);
        }
        case KIND_VHOST: return set_vhost(static_cast<VHostNode*>(node), given, values);
        case KIND_PATH: return set_path(static_cast<PathNode*>(node), given, values);
        case KIND_COUNT: break;
    }
    return false;
}

bool make_entry(EntryRef* entry, const EntryValues& v) {
    switch (entry->kind->kind) {
        case KIND_INDEX: entry->node = index_add(v[0].text); break;
        case KIND_MIME: entry->node = mime_add(v[0].text, v[1].text); break;
        case KIND_USER:
        case KIND_SERVER_USER: {
            // For a global user `entry->server` is the null that find_entry left there, so one
            // call serves both kinds. The flags are no argument of it and are set afterwards.
            UserNode* user = user_new(nullptr, entry->server, v[0].text, v[1].text,
                                      static_cast<std::uint16_t>(v[2].number));
            if (user != nullptr) {
                user->flags = static_cast<std::uint16_t>(v[3].number);
            }
            entry->node = user;
            break;
        }
        case KIND_SERVER: {
            ServerNode* server = server_new(v[0].text, static_cast<std::uint16_t>(v[1].number));
            if (server != nullptr) {
                exec::AddTail(model().servers, server);
            }
            entry->node = server;
            break;
        }
        case KIND_VHOST: {
            VHostNode* host = vhost_new(v[0].text, static_cast<std::int8_t>(v[1].number));
            if (host != nullptr) {
                server_add_vhost(entry->server, host);
            }
            entry->node = host;
            break;
        }
        case KIND_PATH: {
            PathNode* path = path_new(v[0].text, v[1].text, low8(v[2].number), low8(v[3].number),
                                      low8(v[4].number), low8(v[5].number));
            if (path != nullptr) {
                path_insert_sorted(entry->vhost, path);
            }
            entry->node = path;
            break;
        }
        case KIND_COUNT: break;
    }
    return entry->node != nullptr;
}

void delete_entry(const EntryRef& entry) {
    exec::Node* node = entry.node;
    // Taken out first, since the list would otherwise still link to freed memory. The caller's
    // reference keeps the old pointer, which must not be used again.
    exec::Remove(node);
    switch (entry.kind->kind) {
        case KIND_INDEX: index_entry_free(static_cast<IndexNode*>(node)); break;
        case KIND_MIME: mime_entry_free(static_cast<MimeNode*>(node)); break;
        case KIND_USER:
        case KIND_SERVER_USER: user_free(static_cast<UserNode*>(node)); break;
        case KIND_SERVER: server_free(static_cast<ServerNode*>(node)); break;
        case KIND_VHOST: vhost_free(static_cast<VHostNode*>(node)); break;
        case KIND_PATH: path_free(static_cast<PathNode*>(node)); break;
        case KIND_COUNT: break;
    }
}

EntryValues default_values(const KindInfo& kind) {
    EntryValues values(static_cast<std::size_t>(kind.field_count));
    // A new user gets level 1 and flags 1; a path gets 5 for links and 0 for its other levels. The
    // texts start empty, the name too, and a server's port starts at 0, which check_field refuses.
    switch (kind.kind) {
        case KIND_USER:
        case KIND_SERVER_USER:
            values[2].number = 1;
            values[3].number = 1;
            break;
        case KIND_PATH: values[5].number = 5; break;
        default: break;
    }
    return values;
}
