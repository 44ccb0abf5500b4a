// The two copies of the preferences file that the editor and the web server
// share.
#pragma once

// The settings in use.
inline constexpr const char* PREFS_IN_USE = "ENV:quillmarsh.prefs";
// The permanent copy.
inline constexpr const char* PREFS_PERMANENT = "ENVARC:quillmarsh.prefs";
