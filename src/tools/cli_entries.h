// Entries of the model as the command line names them, and their fields as
// values: a server by its name (NAME:PORT where two share the name), a
// virtual host by its server and pattern, a path by its server, virtual
// host and virtual path, a user by its name, globally or in its server.
#pragma once

#include <string>
#include <vector>

#include "model/model.h"
#include "tools/cli_fields.h"

// An entry, or the place of one: the list it is in (or would go to) with
// its owners.
struct EntryRef {
    const KindInfo* kind = nullptr;
    exec::Node* node = nullptr;  // none when there is no such entry
    ServerNode* server = nullptr;
    VHostNode* vhost = nullptr;
};

// The values of every field of an entry, in the order of its kind's fields.
using EntryValues = std::vector<FieldValue>;

// Finds the entry that `names` (as many as the kind takes) picks out. Its
// owners must exist and be unique; the entry itself may be missing (the
// reference then has no node). Returns "", or why the names pick out no
// place: "no server 'web'", "2 virtual hosts '#?' in server 'web'".
std::string find_entry(const KindInfo& kind, const std::vector<std::string>& names,
                       EntryRef* found);

// Splits a server's NAME:PORT into its name and port; false when `text`
// ends in no port (1 to 65535) behind a colon.
bool split_server_name(const std::string& text, std::string* name, std::int64_t* port);

// How messages name the entry that `names` picks out, "virtual host '#?' of
// server 'web'".
std::string entry_title(const KindInfo& kind, const std::vector<std::string>& names);

// The values of `entry`'s fields, as the entry holds them.
struct EntryView {
    FieldView fields[MOST_FIELDS];
};
EntryView entry_view(const EntryRef& entry);

// The same, copied.
EntryValues entry_values(const EntryRef& entry);

// Sets the fields of `entry` that `given` marks to `values`, keeping the
// list's order (a virtual host by priority, a path by length) as the reader
// would make it. Returns false when memory runs out.
bool set_entry(const EntryRef& entry, const std::vector<bool>& given, const EntryValues& values);

// Makes the entry with `values` at the place `entry` names, in the order
// the reader would give it, and points `entry` at it. Returns false when
// memory runs out.
bool make_entry(EntryRef* entry, const EntryValues& values);

// Takes the entry out of its list and frees it with all it owns.
void delete_entry(const EntryRef& entry);

// The list that holds the entries of `entry`'s kind at its place.
exec::List* list_of(const EntryRef& entry);

// The values a new entry has when none are given: the first field's text
// is the name, the rest as the editor gives a new entry.
EntryValues default_values(const KindInfo& kind);
