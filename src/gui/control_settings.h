// The scalar settings as the main window's controls hold them.
#pragma once

#include "model/basic_settings.h"

// Installs the main window's controls as the settings the reader sets and
// the writer reads; none of the settings has storage besides its control.
void install_control_settings();
