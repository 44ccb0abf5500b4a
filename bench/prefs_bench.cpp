// The reader and the writer on two generated files, beside plain loops that
// read the same file line by line with fgets, and also write every line back
// with fputs; then the writer alone on files of the two shapes of 1,000,000
// lines, beside fputs alone writing the same file's lines from memory.
//
// The files lie in $BENCH_DIR (default /dev/shm, a memory file system, so
// that the figures show the program's own work and not the disk's; on a disk
// the writer's two syncs add the disk's time).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "generate_prefs.h"
#include "model/model.h"
#include "model/plain_settings.h"
#include "platform/exec/alloc.h"
#include "prefsfile/load_prefs.h"
#include "prefsfile/prefs_model.h"
#include "prefsfile/save_prefs.h"

namespace {

struct BenchFile {
    std::string path;
    long lines;
};

std::string bench_dir() {
    const char* set = std::getenv("BENCH_DIR");
    return set != nullptr ? set : "/dev/shm";
}

// Generates each file on first use and keeps its path and line count for all later benchmarks. The
// slot is chosen by the address of the shape, not by its contents: LARGE_FILE itself gives 1 and
// anything else 0. Callers must therefore pass the constants themselves, as hosting() and large()
// do; a copy of LARGE_FILE would land in the slot of the hosting file.
const BenchFile& bench_file(const FileShape& shape, const char* name) {
    static BenchFile files[2];
    BenchFile& file = files[&shape == &LARGE_FILE];
    if (file.path.empty()) {
        // The process id keeps two benchmark runs in the same folder from overwriting each other's
        // files.
        file.path = bench_dir() + "/" + name + "-" + std::to_string(getpid()) + ".prefs";
        file.lines = generate_prefs(file.path, shape);
    }
    return file;
}

const BenchFile& hosting() { return bench_file(HOSTING_FILE, "hosting"); }
const BenchFile& large() { return bench_file(LARGE_FILE, "large"); }

// The files of the two shapes for the writer alone.
const BenchFile& shape_file(const FileShape& shape, const char* name) {
    static BenchFile files[2];
    BenchFile& file = files[&shape == &LIGHT_SHAPE];
    if (file.path.empty()) {
        file.path = bench_dir() + "/" + name + "-" + std::to_string(getpid()) + ".prefs";
        file.lines = generate_prefs(file.path, with_lines(shape, 1000000));
    }
    return file;
}

const BenchFile& hosting_shape() { return shape_file(HOSTING_SHAPE, "hosting-shape"); }
const BenchFile& light_shape() { return shape_file(LIGHT_SHAPE, "light-shape"); }

// Both writing benchmarks use this one path and overwrite it on each iteration, so a single file
// is left for main to remove.
std::string output_path() { return bench_dir() + "/out-" + std::to_string(getpid()) + ".prefs"; }

void set_line_counter(benchmark::State& state, const BenchFile& file) {
    state.counters["lines"] = static_cast<double>(file.lines);
}

void fgets_loop(benchmark::State& state, const BenchFile& file) {
    char line[3112];
    for (auto _ : state) {
        std::FILE* in = std::fopen(file.path.c_str(), "r");
        long count = 0;
        while (std::fgets(line, sizeof line, in) != nullptr) {
            ++count;
        }
        std::fclose(in);
        // Keeps the compiler from dropping the count as unused, so the loop does the same work per
        // line as one whose result matters.
        benchmark::DoNotOptimize(count);
    }
    set_line_counter(state, file);
}

// The anchor for load_and_save: the same input and the same output path, but each line is copied
// without being parsed.
void fgets_fputs_loop(benchmark::State& state, const BenchFile& file) {
    char line[3112];
    std::string out = output_path();
    for (auto _ : state) {
        std::FILE* in = std::fopen(file.path.c_str(), "r");
        std::FILE* copy = std::fopen(out.c_str(), "w");
        while (std::fgets(line, sizeof line, in) != nullptr) {
            std::fputs(line, copy);
        }
        std::fclose(copy);
        std::fclose(in);
    }
    set_line_counter(state, file);
}

// The lines of `file`, each as fgets reads it.
std::vector<std::string> lines_of(const BenchFile& file) {
    std::vector<std::string> lines;
    char line[3112];
    std::FILE* in = std::fopen(file.path.c_str(), "r");
    while (std::fgets(line, sizeof line, in) != nullptr) {
        lines.emplace_back(line);
    }
    std::fclose(in);
    return lines;
}

// The fputs share of the fgets + fputs loop: the file's lines, read before
// the timing, written to a file of their own.
void fputs_loop(benchmark::State& state, const BenchFile& file) {
    std::vector<std::string> lines = lines_of(file);
    std::string out = output_path();
    for (auto _ : state) {
        std::FILE* copy = std::fopen(out.c_str(), "w");
        for (const std::string& line : lines) {
            std::fputs(line.c_str(), copy);
        }
        std::fclose(copy);
    }
    set_line_counter(state, file);
}

// Installs the settings and then makes an empty model, the state that each load starts from. The
// caller owns the settings object and must keep it alive until release_model() has run. A model
// that cannot be made ends the program, as no figure taken after that would mean anything.
void fresh_model(PlainSettings* settings) {
    install_basic_settings(settings);
    if (prefs_model_new() == 0) {
        std::abort();
    }
}

// Undoes fresh_model() in reverse order. Installing nullptr matters because the settings are a
// local variable of the caller, which would otherwise stay installed after its scope ends.
void release_model() {
    prefs_model_free();
    install_basic_settings(nullptr);
}

// Loads once outside the timing, to count the allocations and the memory that
// the model takes.
void set_model_counters(benchmark::State& state, const BenchFile& file) {
    PlainSettings settings;
    fresh_model(&settings);
    // Both baselines are taken after fresh_model(), so the empty model is not counted, and the
    // differences are read before release_model() gives the memory back. What remains is what
    // load_prefs() still holds when it returns; blocks it freed on the way do not show.
    std::size_t before = exec::live_block_bytes();
    long allocations = exec::live_allocations();
    load_prefs(file.path.c_str());
    double bytes = static_cast<double>(exec::live_block_bytes() - before);
    double made = static_cast<double>(exec::live_allocations() - allocations);
    release_model();
    state.counters["model_MiB"] = bytes / (1024.0 * 1024.0);
    state.counters["allocs/line"] = made / static_cast<double>(file.lines);
}

// Times load_prefs() alone: making and freeing the model happen while the clock is paused. Each
// iteration needs its own model, since otherwise a second load would meet the entries of the
// first.
void load(benchmark::State& state, const BenchFile& file) {
    for (auto _ : state) {
        state.PauseTiming();
        PlainSettings settings;
        fresh_model(&settings);
        state.ResumeTiming();
        load_prefs(file.path.c_str());
        state.PauseTiming();
        release_model();
        state.ResumeTiming();
    }
    set_line_counter(state, file);
    // Comes after the timed loop, so its additional load does not touch the measured time.
    set_model_counters(state, file);
}

// Times the load and the save as one figure, to be set against the loop that reads and writes
// lines. There is no separate figure for saving; the gap to the plain load benchmark on the same
// file gives an estimate.
void load_and_save(benchmark::State& state, const BenchFile& file) {
    std::string out = output_path();
    for (auto _ : state) {
        state.PauseTiming();
        PlainSettings settings;
        fresh_model(&settings);
        state.ResumeTiming();
        load_prefs(file.path.c_str());
        if (save_prefs(out.c_str()) != 1) {
            state.SkipWithError("save_prefs failed");
        }
        state.PauseTiming();
        release_model();
        state.ResumeTiming();
    }
    set_line_counter(state, file);
}

// The writer alone: the file, read before the timing, written again.
void save(benchmark::State& state, const BenchFile& file) {
    PlainSettings settings;
    fresh_model(&settings);
    load_prefs(file.path.c_str());
    std::string out = output_path();
    for (auto _ : state) {
        if (save_prefs(out.c_str()) != 1) {
            state.SkipWithError("save_prefs failed");
        }
    }
    release_model();
    set_line_counter(state, file);
}

void BM_Large_FgetsLoop(benchmark::State& s) { fgets_loop(s, large()); }
void BM_Large_LoadPrefs(benchmark::State& s) { load(s, large()); }
void BM_Large_FgetsFputsLoop(benchmark::State& s) { fgets_fputs_loop(s, large()); }
void BM_Large_LoadAndSavePrefs(benchmark::State& s) { load_and_save(s, large()); }
void BM_Hosting_FgetsLoop(benchmark::State& s) { fgets_loop(s, hosting()); }
void BM_Hosting_LoadPrefs(benchmark::State& s) { load(s, hosting()); }
void BM_Hosting_FgetsFputsLoop(benchmark::State& s) { fgets_fputs_loop(s, hosting()); }
void BM_Hosting_LoadAndSavePrefs(benchmark::State& s) { load_and_save(s, hosting()); }

void BM_HostingShape_FputsLoop(benchmark::State& s) { fputs_loop(s, hosting_shape()); }
void BM_HostingShape_SavePrefs(benchmark::State& s) { save(s, hosting_shape()); }
void BM_LightShape_FputsLoop(benchmark::State& s) { fputs_loop(s, light_shape()); }
void BM_LightShape_SavePrefs(benchmark::State& s) { save(s, light_shape()); }

BENCHMARK(BM_Large_FgetsLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Large_LoadPrefs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Large_FgetsFputsLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Large_LoadAndSavePrefs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hosting_FgetsLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hosting_LoadPrefs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hosting_FgetsFputsLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hosting_LoadAndSavePrefs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostingShape_FputsLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HostingShape_SavePrefs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightShape_FputsLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LightShape_SavePrefs)->Unit(benchmark::kMillisecond);

// Entry sizes, printed once with the results.
void BM_EntrySizes(benchmark::State& state) {
    // The sizes are compile-time constants, so there is nothing to time; the loop is there because
    // the library expects each benchmark to run through its state.
    for (auto _ : state) {
    }
    state.counters["ServerNode"] = sizeof(ServerNode);
    state.counters["VHostNode"] = sizeof(VHostNode);
    state.counters["PathNode"] = sizeof(PathNode);
    state.counters["UserNode"] = sizeof(UserNode);
    state.counters["MimeNode"] = sizeof(MimeNode);
    state.counters["IndexNode"] = sizeof(IndexNode);
    state.counters["List"] = sizeof(exec::List);
}
// One fixed iteration spares the library its search for an iteration count, which an empty body
// would drive very high.
BENCHMARK(BM_EntrySizes)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::remove(hosting().path.c_str());
    std::remove(large().path.c_str());
    std::remove(hosting_shape().path.c_str());
    std::remove(light_shape().path.c_str());
    std::remove(output_path().c_str());
    return 0;
}
