// Feeds any bytes to the command line as a JSON document. A document it
// refuses says where; one it applies makes a model whose file, written and
// read back, gives the same document again (or whose save is refused
// because a value would make a line too long for the reader), and whose
// document applied anew gives itself: every value it takes is one the
// reader reads back as it was written.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "model/plain_settings.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_model.h"
#include "prefsfile/save_prefs.h"
#include "tools/json.h"
#include "tools/model_json.h"

namespace {

std::string work;

void remove_work() {
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
}

void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz_document: %s\n", what);
        std::abort();
    }
}

// Applies `text` to a fresh model; returns what apply_document says.
std::string apply_to_fresh_model(const std::string& text) {
    prefs_model_free();
    require(prefs_model_new() == 1, "no model");
    JsonValue document;
    std::string error;
    require(json_parse(text, &document, &error), "a written document does not read");
    return apply_document(document);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* parent = std::getenv("TMPDIR");
    std::string pattern = std::string(parent != nullptr ? parent : "/dev/shm") + "/qmfuzz.XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(pattern.c_str());
        std::abort();
    }
    work = pattern;
    std::atexit(remove_work);
    // The reader's messages are not wanted here.
    if (std::freopen("/dev/null", "w", stdout) == nullptr) {
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PlainSettings settings;
    install_basic_settings(&settings);
    std::string input(reinterpret_cast<const char*>(data), size);
    JsonValue document;
    std::string error;
    if (!json_parse(input, &document, &error)) {
        require(error.rfind("line ", 0) == 0, "a refusal says no line");
    } else {
        require(prefs_model_new() == 1, "no model");
        std::string said = apply_document(document);
        require(said.empty() || said == OUT_OF_MEMORY || said.rfind("line ", 0) == 0,
                "a refusal says no line");
        std::string file = work + "/written.prefs";
        if (said.empty() && save_prefs(file.c_str()) == 1) {
            std::string first = model_json(true);
            prefs_model_free();
            require(prefs_model_new() == 1, "no model");
            LoadReport report;
            require(load_prefs(file.c_str(), &report, READ_STRICT) == 1 && report.rejected == 0,
                    "the written file does not read cleanly");
            require(model_json(true) == first, "the file read back is another document");
            require(apply_to_fresh_model(first).empty(), "the document is refused");
            require(model_json(true) == first, "the document applied anew is another");
        }
    }
    prefs_model_free();
    install_basic_settings(nullptr);
    return 0;
}
