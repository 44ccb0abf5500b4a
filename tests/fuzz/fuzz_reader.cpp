// Feeds any bytes to the reader as a preferences file. Whatever it reads must
// be written, and the written file must read back as the same model and
// write again to the same bytes, or its save must be refused because a value
// would make a line too long for the reader; no written line may be longer
// than the reader takes whole. A strict read makes the same model as the
// editor's, and finds nothing to reject in a written file.
//
// An input that starts with a NUL byte starts with a header of its own:
//   NUL, mode, repeat, place (three bytes, high first), then the file's text.
// The text is written `repeat` % 8 + 1 times one after the other, so that lines
// cross the reader's blocks of 64 KiB at every place. Mode 1 makes every
// read of the file come back short (at most `place` % 4096 + 1 bytes);
// mode 2 makes the read that starts at byte `place` fail. Short reads must
// read as whole ones do; a failed read must fail the file.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "describe_model.h"
#include "fuzz_work.h"
#include "model/plain_settings.h"
#include "platform/dos/dos.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_model.h"
#include "prefsfile/save_prefs.h"

namespace {

// The directory of this process's files.
std::string work;

std::string slurp(const std::string& path) {
    std::string contents;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) {
            contents.append(buffer, n);
        }
        std::fclose(f);
    }
    return contents;
}

bool has_overlong_line(const std::string& text) {
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        if (end + 1 - start > LINE_BUFFER_SIZE - 1) {
            return true;
        }
    }
    return false;
}

// What one reading of a file gave: its description, its error, the lines
// it rejected, and what the model wrote to `out` (none when that save was
// refused for a line too long).
struct Reading {
    std::string model;
    int error = 0;
    long rejected = 0;
    std::optional<std::string> written;
};

// Reads `path` into a fresh model, as `mode` says, and writes it to `out`.
Reading read_and_write(const std::string& path, const std::string& out,
                       ReadMode mode = READ_AS_EDITOR) {
    PlainSettings settings;
    install_basic_settings(&settings);
    if (prefs_model_new() == 0) {
        std::abort();
    }
    LoadReport loaded;
    load_prefs(path.c_str(), &loaded, mode);
    Reading reading{describe_model(settings), loaded.error, loaded.rejected, std::nullopt};
    SaveReport report;
    bool saved = save_prefs(out.c_str(), &report) == 1;
    if (!saved && report.overlong.empty()) {
        std::abort();
    }
    prefs_model_free();
    install_basic_settings(nullptr);
    if (saved) {
        reading.written = slurp(out);
    }
    return reading;
}

// How the file of an input is read.
struct Input {
    std::string text;
    int mode = 0;  // 0 whole reads, 1 short reads, 2 one failed read
    long place = 0;
};

Input input_of(const std::uint8_t* data, std::size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    if (size < 6 || data[0] != 0) {
        return {std::string(bytes, size)};
    }
    Input input;
    std::string body(bytes + 6, size - 6);
    for (int i = 0; i <= data[2] % 8; ++i) {
        input.text += body;
    }
    input.mode = data[1] % 3;
    input.place = (long{data[3]} << 16) | (long{data[4]} << 8) | data[5];
    return input;
}

// Reads the input's file as its mode says; a reading that differs from the
// one with whole reads is a fault: short reads must give the same, and a
// failed read must fail the file.
Reading read_input(const Input& input, const std::string& path, const std::string& out) {
    Reading whole = read_and_write(path, out);
    if (input.mode == 0) {
        return whole;
    }
    if (input.mode == 1) {
        dos::limit_reads(static_cast<std::size_t>(input.place % 4096) + 1);
    } else {
        dos::fail_read_at(input.place);
    }
    Reading odd = read_and_write(path, out + ".odd");
    dos::limit_reads(0);
    dos::fail_read_at(-1);
    bool failed = input.mode == 2 && input.place <= static_cast<long>(input.text.size());
    if (failed ? odd.error != EIO : (odd.model != whole.model || odd.error != whole.error)) {
        std::abort();
    }
    return whole;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    work = start_fuzz_work();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input = input_of(data, size);
    std::string path = work + "/input.prefs";
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(input.text.data(), 1, input.text.size(), f);
        std::fclose(f);
    }
    Reading first = read_input(input, path, work + "/first.prefs");
    if (!first.written) {
        return 0;
    }
    if (has_overlong_line(*first.written)) {
        std::abort();
    }
    Reading strict = read_and_write(path, work + "/strict.prefs", READ_STRICT);
    if (strict.model != first.model || strict.written != first.written) {
        std::abort();
    }
    Reading second = read_and_write(work + "/first.prefs", work + "/second.prefs", READ_STRICT);
    if (second.model != first.model || second.written != first.written || second.rejected != 0) {
        std::abort();
    }
    return 0;
}
