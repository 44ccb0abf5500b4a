// A user of its own for the tests that need a second user beside root,
// made when first needed and removed when the tests end.
#pragma once

#include <sys/types.h>

class TestUser {
public:
    static uid_t uid();
    static gid_t gid();
    // Whether the user exists; made on the first call, when run as root.
    static bool made();
};
