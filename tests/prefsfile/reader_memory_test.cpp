// The reader with each of its allocations failing in turn.
#include <gtest/gtest.h>

#include <cerrno>
#include <initializer_list>
#include <string>

#include "describe_model.h"
#include "files.h"
#include "model_fixture.h"
#include "prefsfile/load_prefs.h"

namespace {

// Each text of more than fifteen characters takes an allocation of its
// own, behind its entry's; a shorter one stays in its entry. A server is
// one block with its two lists in it, a virtual host one block with its path
// list and pattern behind it, a path one block with its texts behind it.
const char* const fixture =
    "indexfile 'index-of-the-site.html'\n"     // 1 and 2: the entry, its text
    "mimetype 'e' 'text/plain-of-the-site'\n"  // 3 and 4: the type's block
    "user 'webmaster-of-the-site'\n"           // 5 and 6
    "server 'a server of the site' 80\n"       // 7 and 8: the server, its name
    "vhost 'www.example-site.com' 0\n"         // 9
    "path '/a-virtual-path-here/' 'htdocs/site-of-the-web' 0 0 0 0\n"  // 10
    "user 'u'\n"                              // 11: the name stays in place
    "userpassword 'a password of twenty'\n";  // 12

const char* const index_line = "index 'index-of-the-site.html'\n";
const char* const mime_line = "mime 'e' 'text/plain-of-the-site'\n";
const char* const global_user_line = "user 'webmaster-of-the-site' '' 0 1\n";
const char* const server_line = "server 'a server of the site' 80\n";
const char* const vhost_line = " vhost 'www.example-site.com' 0\n";
const char* const path_line = "  path '/a-virtual-path-here/' 'htdocs/site-of-the-web' 0 0 0 0\n";
// Made from two fixture lines: user gives the name, userpassword the password. The indent puts it
// under the server.
const char* const user_line = " user 'u' 'a password of twenty' 0 1\n";

std::string model_of(std::initializer_list<const char*> lines) {
    std::string model;
    for (const char* line : lines) {
        model += line;
    }
    return model;
}

// The model when nothing fails.
const std::string whole = model_of(
    {index_line, mime_line, global_user_line, server_line, vhost_line, path_line, user_line});

// Without a server the last user joins the global ones, hence no indent, and still gets its
// password.
const std::string no_server =
    model_of({index_line, mime_line, global_user_line, "user 'u' 'a password of twenty' 0 1\n"});

const char* const no_server_messages =
    "VHost definition without any server at line 5 of 'FILE'\n"
    "Path definition without any virtual host at line 6 of 'FILE'\n";

const char* const no_host_messages =
    "Path definition without any virtual host at line 6 of 'FILE'\n";

// The user hangs on the server, not on the host, so it survives the loss of the host.
const std::string no_host =
    model_of({index_line, mime_line, global_user_line, server_line, user_line});

// One case: which allocation of the load fails, counted from 1, then all that the reader prints
// and the model it leaves.
struct Failure {
    long allocation;
    const char* messages;
    std::string model;
};

const Failure failures[] = {
    {1, "", model_of({mime_line, global_user_line, server_line, vhost_line, path_line, user_line})},
    {2, "", model_of({mime_line, global_user_line, server_line, vhost_line, path_line, user_line})},
    {3, "",
     model_of({index_line, global_user_line, server_line, vhost_line, path_line, user_line})},
    {4, "",
     model_of({index_line, global_user_line, server_line, vhost_line, path_line, user_line})},
    {5, "load_prefs(): Out of memory\n",
     model_of({index_line, mime_line, server_line, vhost_line, path_line, user_line})},
    {6, "load_prefs(): Out of memory\n",
     model_of({index_line, mime_line, server_line, vhost_line, path_line, user_line})},
    {7, no_server_messages, no_server},
    {8, no_server_messages, no_server},
    {9, no_host_messages, no_host},
    {10, "",
     model_of({index_line, mime_line, global_user_line, server_line, vhost_line, user_line})},
    {11, "load_prefs(): Out of memory\nload_prefs(): userpassword without corresponding user\n",
     model_of({index_line, mime_line, global_user_line, server_line, vhost_line, path_line})},
    {12, "load_prefs(): Out of memory\n",
     model_of({index_line, mime_line, global_user_line, server_line, vhost_line, path_line,
               " user 'u' '' 0 1\n"})},
    {13, "", whole},
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second Test base
// beside that of ModelTest.
class ReaderOutOfMemory : public ModelTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(ReaderOutOfMemory, LeavesConsistentListsAndTheRightMessages) {
    TempDir dir;
    std::string path = dir.file("f.prefs");
    write_file(path, fixture);
    exec::fail_allocation(GetParam().allocation);
    testing::internal::CaptureStdout();
    LoadReport report;
    EXPECT_EQ(load_prefs(path.c_str(), &report), 1);
    std::string messages = testing::internal::GetCapturedStdout();
    exec::fail_allocation(0);
    // A read short of memory is a failed read; past the last allocation
    // nothing failed.
    EXPECT_EQ(report.error, GetParam().model == whole ? 0 : ENOMEM);
    for (std::size_t at; (at = messages.find(path)) != std::string::npos;) {
        messages.replace(at, path.size(), "FILE");
    }
    EXPECT_EQ(messages, GetParam().messages);
    EXPECT_EQ(describe_model(settings), GetParam().model);
    for (ServerNode* s : entries_of<ServerNode>(model().servers)) {
        for (VHostNode* h : entries_of<VHostNode>(s->vhosts())) {
            EXPECT_EQ(h->server(), s);
            for (PathNode* p : entries_of<PathNode>(h->paths())) {
                EXPECT_EQ(p->vhost(), h);
            }
        }
    }
}

// The cases are named by their index from 0, so the one ending in /16 fails allocation 17.
INSTANTIATE_TEST_SUITE_P(EachAllocation, ReaderOutOfMemory, ::testing::ValuesIn(failures));

}  // namespace
