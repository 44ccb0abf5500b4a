// The reader of the preferences file.
#pragma once

// What a read found, for callers that want to know more than the result.
struct LoadReport {
    long lines = 0;     // lines read, each piece of an overlong line counted
    long rejected = 0;  // lines whose handling printed a message
};

// Reads the preferences file `file_name` into the model and the setting
// controls. Every line that cannot be used is reported on standard output
// with the file's name as given, and reading goes on with the next line.
// Returns 1 when the file was opened and read, also when lines were
// rejected, and 0 when it cannot be opened; then nothing has changed.
int load_prefs(const char* file_name, LoadReport* report = nullptr);
