/*
 * Sorts the command line into the toolkit's options and the program's own. take_backend_options
 * moves each option it knows, with its value, into the shared list kept and closes the gaps in
 * argv; its result is empty, or a message when a value is lacking. The kept_ functions then read
 * that list, so they show the options only after that call. Before it, the list holds a default
 * program name alone.
 */
#include "platform/intuition/backend_options.h"

#include <string_view>
#include <vector>

#include "platform/intuition/qt/backend_options.h"

namespace intuition {

namespace {

// A standard option of the toolkit. It may be given with one dash or two;
// one with a value takes the next argument, or, where `joined`, its value
// after "=" too ("-style=fusion").
struct ToolkitOption {
    std::string_view name;  // without its dashes
    bool takes_value;
    bool joined = false;
};

const ToolkitOption toolkit_options[] = {
    {"reverse", false},
    {"widgetcount", false},
    {"nograb", false},
    {"dograb", false},
    {"sync", false},
    {"platform", true},
    {"platformpluginpath", true},
    {"platformtheme", true},
    {"plugin", true},
    {"qwindowgeometry", true},
    {"qwindowicon", true},
    {"qwindowtitle", true},
    {"session", true},
    {"style", true, true},
    {"stylesheet", true, true},
    {"display", true},
    {"geometry", true},
};

char default_name[] = "quillmarsh-prefs";

// The program's name, then the options taken, then none.
std::vector<char*> kept = {default_name, nullptr};

std::string_view without_dashes(const char* argument) {
    std::string_view name(argument);
    if (name.starts_with("--")) {
        return name.substr(2);
    }
    return name.starts_with("-") ? name.substr(1) : std::string_view();
}

// The option `argument` names, and whether it holds its value after "=".
const ToolkitOption* option_of(const char* argument, bool* joined) {
    std::string_view name = without_dashes(argument);
    // The "=" must follow the name directly: "stylesheet=x" starts with "style", but "sheet=x" is
    // left, so the search goes on to "stylesheet".
    for (const ToolkitOption& option : toolkit_options) {
        *joined = option.joined && name.starts_with(option.name) &&
                  name.substr(option.name.size()).starts_with("=");
        if (name == option.name || *joined) {
            return &option;
        }
    }
    return nullptr;
}

}  // namespace

std::string take_backend_options(int* argc, char** argv) {
    kept = {argv[0]};
    int left = 1;
    for (int i = 1; i < *argc; ++i) {
        bool joined = false;
        const ToolkitOption* option = option_of(argv[i], &joined);
        if (option == nullptr) {
            // left never passes i, so this overwrites only arguments already read. With "-sync a",
            // "a" moves from place 2 to 1.
            argv[left++] = argv[i];
            continue;
        }
        kept.push_back(argv[i]);
        // A value joined by "=" is part of the argument already kept; otherwise the next argument
        // is taken as the value, whatever it looks like.
        if (option->takes_value && !joined) {
            if (i + 1 == *argc) {
                return std::string(argv[i]) + " takes a value";
            }
            kept.push_back(argv[++i]);
        }
    }
    argv[left] = nullptr;
    *argc = left;
    // The list ends with a null pointer, as argv does, which kept_argument_count leaves out.
    kept.push_back(nullptr);
    return "";
}

const char* backend_options_usage() {
    return "Qt's standard options are passed on to Qt: -reverse (right to left),\n"
           "-style STYLE, -stylesheet FILE, -platform NAME, -display DISPLAY,\n"
           "-geometry GEOMETRY, -qwindowgeometry GEOMETRY, -qwindowtitle TITLE,\n"
           "-qwindowicon ICON, -platformtheme NAME, -platformpluginpath PATH,\n"
           "-plugin PLUGIN, -session SESSION, -widgetcount, -nograb, -dograb, -sync.\n";
}

const char* kept_option(const char* name) {
    std::string_view wanted = without_dashes(name);
    // Starts past the program's name. The first match counts, and an option given as
    // "-style=fusion" does not match "style", since the whole argument is compared.
    for (std::size_t i = 1; i + 1 < kept.size(); ++i) {
        if (kept[i + 1] != nullptr && without_dashes(kept[i]) == wanted) {
            return kept[i + 1];
        }
    }
    return nullptr;
}

int kept_argument_count() { return static_cast<int>(kept.size()) - 1; }

// The pointer is into the vector, so a later take_backend_options makes it stale.
char** kept_arguments() { return kept.data(); }

}  // namespace intuition
