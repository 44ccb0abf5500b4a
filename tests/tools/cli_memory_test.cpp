// The command line's changes and documents when memory runs out at any
// allocation: they say so, and what they made is released with the model.
#include <string>

#include "model_fixture.h"
#include "tools/cli_changes.h"
#include "tools/json.h"
#include "tools/model_json.h"

namespace {

class CliMemory : public ModelTest {
protected:
    // A model with a server "web", freshly made.
    void fresh_model() {
        // Disarmed first, so that a failure left over from the round before cannot hit the
        // building of this model.
        exec::fail_allocation(0);
        prefs_model_free();
        ASSERT_EQ(prefs_model_new(), 1);
        ServerNode* web = server_new("web", 80);
        ASSERT_NE(web, nullptr);
        // In the list the server belongs to the model and is released with it, which the leak
        // check in TearDown() relies on.
        exec::AddTail(model().servers, web);
    }

    static Change change(Verb verb, EntryKind kind, std::vector<std::string> names,
                         std::vector<Assignment> fields) {
        return {verb, &kind_table[kind], std::move(names), std::move(fields), "argument 1"};
    }
};

TEST_F(CliMemory, EveryFailedAllocationOfChangesIsSaid) {
    // The order counts: the path goes under the virtual host added first, and the later
    // VERB_CHANGE names that same path "/a/".
    const std::vector<Change> changes = {
        change(VERB_ADD, KIND_VHOST, {"web", "www.example.com"}, {{"priority", "5"}}),
        change(VERB_ADD, KIND_PATH, {"web", "www.example.com", "/a/"},
               {{"actual", std::string(300, 'x')}}),
        change(VERB_ADD, KIND_SERVER_USER, {"web", "bob"}, {{"password", std::string(40, 'p')}}),
        change(VERB_CHANGE, KIND_PATH, {"web", "www.example.com", "/a/"},
               {{"virtual", std::string(200, 'v')}}),
        change(VERB_ADD, KIND_INDEX, {std::string(100, 'i')}, {}),
    };
    int failures = 0;
    // Round n makes the nth allocation fail, on a new model each time, until a round gets through.
    // If the changes took 12 allocations, rounds 1 to 12 would fail and round 13 would end the
    // loop.
    for (long n = 1;; ++n) {
        fresh_model();
        exec::fail_allocation(n);
        Applied applied = apply_changes(changes);
        exec::fail_allocation(0);
        // Running out of memory is told by the flag alone; the error text stays empty even then.
        EXPECT_EQ(applied.error, "") << n;
        if (!applied.out_of_memory) {
            EXPECT_EQ(applied.changed, 5);
            break;
        }
        ++failures;
    }
    // At least one failure for each of the five changes. Without this the test would pass at n = 1
    // if no allocation ever failed.
    EXPECT_GT(failures, 4);
}

TEST_F(CliMemory, EveryFailedAllocationOfADocumentIsSaid) {
    const char* text = R"({"indexfiles": ["index.html"],
        "mimetypes": [{"extension": "html", "type": "text/html"}],
        "users": [{"name": "admin", "password": "secret secret secret"}],
        "servers": [{"name": "web", "port": 80, "vhosts": [{"pattern": "#?", "priority": 0,
            "paths": [{"virtual": "/docs/of/the/site/", "actual": "/srv/www/docs/of/the/site"}]}],
            "users": [{"name": "bob", "password": "b"}]}]})";
    // Parsed once, before any failure is armed, so the rounds count only what apply_document()
    // allocates.
    JsonValue document;
    std::string error;
    ASSERT_TRUE(json_parse(text, &document, &error)) << error;
    int failures = 0;
    for (long n = 1;; ++n) {
        fresh_model();
        exec::fail_allocation(n);
        std::string said = apply_document(document);
        exec::fail_allocation(0);
        if (said.empty()) {
            // The new model already has a server "web" and the document names one too, so a single
            // entry shows that no second one was added beside it.
            ASSERT_EQ(entries_of<ServerNode>(model().servers).size(), 1u);
            break;
        }
        EXPECT_EQ(said, OUT_OF_MEMORY) << n;
        ++failures;
    }
    // The document holds seven entries: an index file, a MIME type, a user, a server, a virtual
    // host, a path and a server user.
    EXPECT_GT(failures, 6);
}

}  // namespace
