/*
 * Hands out small heap records as libraries and interfaces and keeps one count of both: opening or
 * getting adds one, closing or dropping takes one off. Closing intuition.library also runs the
 * closer registered through on_intuition_closed.
 */
#include <string>

#include "platform/intuition/backend.h"
#include "platform/intuition/intuition.h"

namespace intuition {

struct Library {
    std::string name;
};

struct Interface {
    Library* library;
};

namespace {

std::string failing_library;
long open_count = 0;
std::string failing_interface;
void (*display_closer)() = nullptr;

bool is_intuition(const Library* library) { return library->name == "intuition.library"; }

}  // namespace

Library* OpenLibrary(const char* name, int) {
    if (failing_library == name) {
        return nullptr;
    }
    ++open_count;
    return new Library{name};
}

void CloseLibrary(Library* library) {
    if (library == nullptr) {
        return;
    }
    // The display that LockPubScreen connected to goes with intuition.library.
    if (is_intuition(library) && display_closer != nullptr) {
        void (*close_display)() = display_closer;
        // Cleared before the call, so that each registration runs once at most, even if the closer
        // closes a library itself.
        display_closer = nullptr;
        close_display();
    }
    --open_count;
    delete library;
}

Interface* GetInterface(Library* library, const char*, int) {
    // `library` must not be null: its name is read here without a check.
    if (failing_interface == library->name) {
        return nullptr;
    }
    ++open_count;
    return new Interface{library};
}

void DropInterface(Interface* interface) {
    if (interface != nullptr) {
        --open_count;
        delete interface;
    }
}

void on_intuition_closed(void (*close_display)()) { display_closer = close_display; }

long open_libraries() { return open_count; }

// Stays in force until set again: each open of that name fails, not just the next.
void fail_open_library(const char* name) { failing_library = name != nullptr ? name : ""; }

void fail_get_interface(const char* name) { failing_interface = name != nullptr ? name : ""; }

}  // namespace intuition
