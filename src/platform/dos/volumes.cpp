/*
 * Turns a name with a volume prefix into a host path and passes other names through. The public
 * calls share one prefix lookup, and the two that give paths read the environment anew each time,
 * so nothing is cached. A directory that cannot be found travels up as an empty string.
 */
#include "platform/dos/volumes.h"

#include <pwd.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace dos {

namespace {

struct Volume {
    const char* name;  // with its colon
    const char* variable;
    const char* folder;
};

const Volume volumes[] = {
    {"ENV:", "QUILLMARSH_ENV", "env"},
    {"ENVARC:", "QUILLMARSH_ENVARC", "envarc"},
};

// The user's home directory, or "" when neither HOME nor the password
// database gives one.
std::string home_directory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') {
        return home;
    }
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[4096];
    // A user without an entry gives 0 with `found` null, so both are tested. The entry's strings
    // lie in `buffer`; returning copies the path out.
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return found->pw_dir;
    }
    return "";
}

std::string config_home() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    std::string home = home_directory();
    return home.empty() ? home : home + "/.config";
}

const Volume* volume_of(const char* name) {
    for (const Volume& volume : volumes) {
        // The colon takes part in the match, so "ENVARC:x" fails against "ENV:" at its fourth
        // character.
        if (strncasecmp(name, volume.name, std::strlen(volume.name)) == 0) {
            return &volume;
        }
    }
    return nullptr;
}

std::string directory_of(const Volume& volume) {
    const char* set = std::getenv(volume.variable);
    if (set != nullptr && set[0] != '\0') {
        return set;
    }
    std::string config = config_home();
    return config.empty() ? config : config + "/quillmarsh/" + volume.folder;
}

}  // namespace

std::string volume_directory(const char* name) {
    const Volume* volume = volume_of(name);
    return volume != nullptr ? directory_of(*volume) : std::string();
}

std::string host_path(const char* name) {
    const Volume* volume = volume_of(name);
    if (volume == nullptr) {
        return name;
    }
    std::string directory = directory_of(*volume);
    // With only HOME=/home/u set, "env:a/b" gives "/home/u/.config/quillmarsh/env/a/b".
    return directory.empty() ? directory : directory + "/" + (name + std::strlen(volume->name));
}

bool on_volume(const char* name) { return volume_of(name) != nullptr; }

}  // namespace dos
