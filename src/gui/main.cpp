// quillmarsh-prefs: the preferences editor of the QuillMarsh web server.
#include "gui/event_loop.h"

int main() { return run_program(); }
