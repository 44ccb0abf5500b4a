// process-bench RUNS LABEL ANCHOR... -- PROGRAM...: starts the anchor command
// and the program in turn, RUNS times each after two warm-up runs, each as a
// fresh process with its output thrown away, and prints the medians of the
// time from the start to the end, of the user and the system time and of the
// peak memory, and the ratio of the two medians of time. A command that does
// not exit with 0 stops the measurement.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    double wall_ms;
    double user_ms;
    double system_ms;
    double peak_mib;
};

struct Series {
    char** argv;
    std::vector<Run> runs;
};

double milliseconds(const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; }

// Starts the command with its standard output on /dev/null and waits for it.
bool run_once(char** argv, Run* run) {
    Clock::time_point start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return false;
    }
    Clock::time_point end = Clock::now();
    *run = {std::chrono::duration<double, std::milli>(end - start).count(),
            milliseconds(usage.ru_utime), milliseconds(usage.ru_stime), usage.ru_maxrss / 1024.0};
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(const std::vector<Run>& runs, double Run::*field) {
    std::vector<double> values;
    for (const Run& run : runs) {
        values.push_back(run.*field);
    }
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void print(const char* name, const std::vector<Run>& runs) {
    std::printf("  %-24s %7.1f ms  (user %6.1f ms, system %6.1f ms, peak %6.1f MiB)\n", name,
                median(runs, &Run::wall_ms), median(runs, &Run::user_ms),
                median(runs, &Run::system_ms), median(runs, &Run::peak_mib));
}

const char* base_name(const char* path) {
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

}  // namespace

int main(int argc, char** argv) {
    int separator = 3;
    while (separator < argc && std::strcmp(argv[separator], "--") != 0) {
        ++separator;
    }
    int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    if (runs < 1 || separator == 3 || separator + 1 >= argc) {
        std::fprintf(stderr, "Usage: process-bench RUNS LABEL ANCHOR... -- PROGRAM...\n");
        return 64;
    }
    argv[separator] = nullptr;
    Series series[2] = {{argv + 3, {}}, {argv + separator + 1, {}}};
    for (int round = -2; round < runs; ++round) {
        for (Series& s : series) {
            Run run;
            if (!run_once(s.argv, &run)) {
                std::fprintf(stderr, "process-bench: %s failed\n", s.argv[0]);
                return 1;
            }
            if (round >= 0) {
                s.runs.push_back(run);
            }
        }
    }
    std::printf("%s, medians of %d runs each:\n", argv[2], runs);
    print(base_name(series[0].argv[0]), series[0].runs);
    print(base_name(series[1].argv[0]), series[1].runs);
    std::printf("  ratio %.2f\n",
                median(series[1].runs, &Run::wall_ms) / median(series[0].runs, &Run::wall_ms));
    return 0;
}
