// The model as readable text: one line a setting or entry, an entry's
// fields as FIELD=VALUE, what a server or virtual host owns indented below
// it. Control bytes are shown escaped; hidden passwords as "<hidden>".
#pragma once

#include <cstdio>
#include <string>

#include "tools/cli_entries.h"

// Writes every setting and entry to `stream`.
void write_model_text(std::FILE* stream, bool secrets);

// The lines of one entry with what it owns.
std::string entry_text(const EntryRef& entry, bool secrets);

// The value of one setting, alone.
std::string setting_text(const SettingInfo& setting, bool secrets);

// What a hidden password shows.
inline constexpr const char* HIDDEN = "<hidden>";
