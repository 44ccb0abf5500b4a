// The builds of the five windows. Each builds its whole tree at once into
// `table` and returns the window object, or none when any part of it cannot
// be made. No window is opened.
#pragma once

#include "gui/window_parts.h"

Object* build_main_window(BuildTable* table);
Object* build_server_window(BuildTable* table);
Object* build_vhost_window(BuildTable* table);
Object* build_path_window(BuildTable* table);
Object* build_user_window(BuildTable* table);

// The host of the public IP-check service named by the DynDNS page.
extern const char* const IP_CHECK_HOST;
