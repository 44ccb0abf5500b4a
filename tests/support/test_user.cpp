/*
 * Makes a system user through useradd on the first made() call as root, keeps its ids in
 * file-level variables, and removes it from a gtest environment after the last test. Both ids read
 * 0 until made() has succeeded, so tests call it before uid() or gid().
 */
#include "test_user.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

std::string name = "qmsave" + std::to_string(getpid());
uid_t made_uid = 0;
gid_t made_gid = 0;
bool tried = false;

// Removes the user when the tests end.
class Removal : public ::testing::Environment {
public:
    void TearDown() override {
        if (made_uid != 0) {
            std::system(("userdel " + name + " 2>/dev/null").c_str());
        }
    }
};

const auto* const removal = ::testing::AddGlobalTestEnvironment(new Removal);

}  // namespace

uid_t TestUser::uid() { return made_uid; }

gid_t TestUser::gid() { return made_gid; }

bool TestUser::made() {
    if (!tried && geteuid() == 0) {
        tried = true;
        std::system(
            ("useradd --system --no-create-home --user-group " + name + " 2>/dev/null").c_str());
        // The user database decides, not the exit status of useradd: without an entry the ids stay
        // 0.
        if (passwd* entry = getpwnam(name.c_str())) {
            made_uid = entry->pw_uid;
            made_gid = entry->pw_gid;
        }
    }
    return made_uid != 0;
}
