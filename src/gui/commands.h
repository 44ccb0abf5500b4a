// The commands of the windows, by gadget ID. A property window's command
// may ask for the window to close once its pending input is handled.
#pragma once

// Main window, IDs 5 to 33; other IDs do nothing.
void main_command(int id);

// Property windows; IDs without a command do nothing.
void server_command(int id, bool* close_request);
void vhost_command(int id, bool* close_request);
void path_command(int id, bool* close_request);
void user_command(int id, bool* close_request);

// The password a new user entry starts with.
extern const char* const NEW_USER_PASSWORD;
