// The writer of the preferences file.
#pragma once

// Writes the whole model and the setting controls into `file_name`, always
// complete and in the same order. The previous file stays as it was unless
// every line was written and the file was put in place. Returns 1 when all
// of that succeeded, 0 when anything failed (the file could not be opened,
// a write or the close failed, or no room could be had to escape a value).
int save_prefs(const char* file_name);

// A text for a quoted value: `text` itself when it holds no "'" and no "\",
// else its escaped form in the writer's escape buffer, valid until the next
// call. None when no buffer can be had for the whole escaped form.
const char* quote_escape(const char* text);

// Frees the writer's escape buffers, if they were ever allocated.
void save_prefs_free_buffers();
