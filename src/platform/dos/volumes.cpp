#include "platform/dos/volumes.h"

#include <strings.h>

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

std::string config_home() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] != '\0') {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.config";
}

const Volume* volume_of(const char* name) {
    for (const Volume& volume : volumes) {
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
    return config_home() + "/quillmarsh/" + volume.folder;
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
    return directory_of(*volume) + "/" + (name + std::strlen(volume->name));
}

}  // namespace dos
