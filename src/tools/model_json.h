// The model as one JSON document, and a document applied to the model.
//
// The document is an object of five members: "settings" (an object of the
// nine settings by their file keywords: texts as strings, numbers as
// numbers, checkboxes as true or false), "indexfiles" (an array of names),
// "mimetypes", "users" and "servers" (arrays of objects with the fields of
// their kind; a server also has "vhosts" and "users", a virtual host
// "paths"). Hidden passwords are null.
#pragma once

#include <cstdio>
#include <string>

#include "tools/cli_entries.h"
#include "tools/json.h"

// Writes the whole model to `stream`; passwords as null unless `secrets`.
void write_model_json(std::FILE* stream, bool secrets);

// The same, as a text.
std::string model_json(bool secrets);

// The JSON of one entry, with what it owns.
std::string entry_json(const EntryRef& entry, bool secrets);

// The JSON value of one setting.
std::string setting_json(const SettingInfo& setting, bool secrets);

// What apply_document says when memory runs out.
inline constexpr const char* OUT_OF_MEMORY = "out of memory";

// Makes the model as `document` says: each setting it names takes its
// value, and each list it holds becomes that list. A null password keeps
// the password of the user of that name that was there. Returns "", or
// what is wrong and where ("line 4, column 9: ..."), or OUT_OF_MEMORY; the
// model is then in no state to be written.
std::string apply_document(const JsonValue& document);
