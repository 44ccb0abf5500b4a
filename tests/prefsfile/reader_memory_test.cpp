// The reader with each of its allocations failing in turn.
#include <gtest/gtest.h>

#include <string>

#include "describe_model.h"
#include "files.h"
#include "model_fixture.h"
#include "prefsfile/load_prefs.h"

namespace {

const char* const fixture =
    "indexfile 'i'\n"         // allocation 1
    "mimetype 'e' 't'\n"      // 2
    "user 'g'\n"              // 3
    "server 's' 80\n"         // 4 to 6: the server and its two lists
    "vhost 'h' 0\n"           // 7 and 8: the host and its path list
    "path '/' 'a' 0 0 0 0\n"  // 9
    "user 'u'\n"              // 10
    "userpassword 'p'\n";

const char* const whole =
    "index 'i'\nmime 'e' 't'\nuser 'g' '' 0 1\nserver 's' 80\n vhost 'h' 0\n"
    "  path '/' 'a' 0 0 0 0\n user 'u' 'p' 0 1\n";

const char* const no_server = "index 'i'\nmime 'e' 't'\nuser 'g' '' 0 1\nuser 'u' 'p' 0 1\n";

const char* const no_server_messages =
    "VHost definition without any server at line 5 of 'FILE'\n"
    "Path definition without any virtual host at line 6 of 'FILE'\n";

struct Failure {
    long allocation;
    const char* messages;
    const char* model;
};

const Failure failures[] = {
    {1, "",
     "mime 'e' 't'\nuser 'g' '' 0 1\nserver 's' 80\n vhost 'h' 0\n"
     "  path '/' 'a' 0 0 0 0\n user 'u' 'p' 0 1\n"},
    {2, "",
     "index 'i'\nuser 'g' '' 0 1\nserver 's' 80\n vhost 'h' 0\n"
     "  path '/' 'a' 0 0 0 0\n user 'u' 'p' 0 1\n"},
    {3, "load_prefs(): Out of memory\n",
     "index 'i'\nmime 'e' 't'\nserver 's' 80\n vhost 'h' 0\n  path '/' 'a' 0 0 0 0\n"
     " user 'u' 'p' 0 1\n"},
    {4, no_server_messages, no_server},
    {5, no_server_messages, no_server},
    {6, no_server_messages, no_server},
    {7, "Path definition without any virtual host at line 6 of 'FILE'\n",
     "index 'i'\nmime 'e' 't'\nuser 'g' '' 0 1\nserver 's' 80\n user 'u' 'p' 0 1\n"},
    {8, "Path definition without any virtual host at line 6 of 'FILE'\n",
     "index 'i'\nmime 'e' 't'\nuser 'g' '' 0 1\nserver 's' 80\n user 'u' 'p' 0 1\n"},
    {9, "",
     "index 'i'\nmime 'e' 't'\nuser 'g' '' 0 1\nserver 's' 80\n vhost 'h' 0\n"
     " user 'u' 'p' 0 1\n"},
    {10, "load_prefs(): Out of memory\nload_prefs(): userpassword without corresponding user\n",
     "index 'i'\nmime 'e' 't'\nuser 'g' '' 0 1\nserver 's' 80\n vhost 'h' 0\n"
     "  path '/' 'a' 0 0 0 0\n"},
    {11, "", whole},
};

class ReaderOutOfMemory : public ModelTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(ReaderOutOfMemory, LeavesConsistentListsAndTheRightMessages) {
    TempDir dir;
    std::string path = dir.file("f.prefs");
    write_file(path, fixture);
    exec::fail_allocation(GetParam().allocation);
    testing::internal::CaptureStdout();
    EXPECT_EQ(load_prefs(path.c_str()), 1);
    std::string messages = testing::internal::GetCapturedStdout();
    exec::fail_allocation(0);
    for (std::size_t at; (at = messages.find(path)) != std::string::npos;) {
        messages.replace(at, path.size(), "FILE");
    }
    EXPECT_EQ(messages, GetParam().messages);
    EXPECT_EQ(describe_model(settings), GetParam().model);
    for (ServerNode* s : entries_of<ServerNode>(model().servers)) {
        for (VHostNode* h : entries_of<VHostNode>(s->vhosts)) {
            EXPECT_EQ(h->server, s);
            for (PathNode* p : entries_of<PathNode>(h->paths)) {
                EXPECT_EQ(p->vhost, h);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachAllocation, ReaderOutOfMemory, ::testing::ValuesIn(failures));

}  // namespace
