// The scalar settings as the main window's controls hold them.
#pragma once

#include "model/plain_settings.h"

// Installs the main window's controls as the settings the reader sets and
// the writer reads, each set to what `values` holds, the DynDNS groups
// disabled or not as there; none of the settings has storage besides its
// control.
void install_control_settings(const PlainSettings& values);
