// The changes of one call of the command line, as they were asked for,
// and their application to the model: all of them or, at the first that
// cannot be made, none (the caller then throws the model away).
#pragma once

#include <string>
#include <vector>

#include "tools/cli_fields.h"

enum Verb {
    VERB_SET,                // settings
    VERB_ADD,                // an entry made, or made as given when it is there
    VERB_CHANGE,             // fields of an entry that is there
    VERB_DELETE,             // an entry that is there
    VERB_DELETE_EVERYWHERE,  // a user from every server that has one of the name
};

// One field or setting with the text given for it.
struct Assignment {
    std::string name;
    std::string value;
};

struct Change {
    Verb verb = VERB_SET;
    const KindInfo* kind = nullptr;  // none for settings
    std::vector<std::string> names;
    std::vector<Assignment> fields;
    std::string where;  // where it was asked for, for messages: "argument 3"
};

// The outcome of applying changes.
struct Applied {
    std::string error;  // why a change cannot be made, with where it was asked for; or ""
    bool out_of_memory = false;
    int changed = 0;  // how many changes changed the model
};

// Applies `changes` in order to the model.
Applied apply_changes(const std::vector<Change>& changes);
