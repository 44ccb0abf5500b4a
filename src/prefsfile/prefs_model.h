// The model of a program that reads and writes preferences files without
// the editor's windows (the file checker, the tests, the benchmarks), made
// and released in one call each. The editor makes its lists around the
// build of its windows and releases them around their disposal.
#pragma once

// Makes the empty model lists, then the MIME type list. Returns 1, or 0
// when one cannot be made; `prefs_model_free` releases what was made.
int prefs_model_new();

// Releases every list of the model with its entries.
void prefs_model_free();

// The same for a program that ends right after: every entry goes at once,
// not one by one, far quicker for a large model.
void prefs_model_free_at_exit();
