// The two volumes of the preferences, "ENV:" (the settings in use) and
// "ENVARC:" (the permanent copy), as host directories:
// $QUILLMARSH_ENV and $QUILLMARSH_ENVARC when set, else
// $XDG_CONFIG_HOME/quillmarsh/env and .../envarc, with XDG_CONFIG_HOME
// (when it is an absolute path) defaulting to ~/.config. The home
// directory is $HOME, else the one the password database gives the user;
// never the current directory.
#pragma once

#include <string>

namespace dos {

// The host path of `name`: a name on one of the two volumes (its volume
// name in any case) lies in that volume's directory; any other name is a
// host path as it stands. "" when the volume's directory cannot be found.
std::string host_path(const char* name);

// The host directory of the volume that `name` lies on, or "" when the name
// names no volume or the directory cannot be found.
std::string volume_directory(const char* name);

// Whether `name` lies on one of the two volumes.
bool on_volume(const char* name);

}  // namespace dos
