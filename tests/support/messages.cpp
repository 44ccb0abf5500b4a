#include "messages.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "files.h"
#include "platform/dos/output.h"

std::string messages_of(const std::function<void()>& action) {
    dos::hold_output();
    action();
    // What was held comes out on standard output: into a file for a moment.
    TempDir folder;
    std::string path = folder.file("messages");
    std::fflush(stdout);
    int saved = dup(STDOUT_FILENO);
    std::FILE* file = std::fopen(path.c_str(), "w");
    dup2(fileno(file), STDOUT_FILENO);
    dos::release_output();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::fclose(file);
    return read_file(path);
}
