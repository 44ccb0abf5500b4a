// files-bench CHECKER [FILES [ROUNDS]]: the file checker over a fleet's
// files, FILES small host files (10,000 by default) in $BENCH_DIR (default
// /dev/shm): all of them in one run, with and without --strict, against one
// process per file, beside an fgets loop over the same files in this
// process. Each way runs ROUNDS times (3 by default), in turn, after one
// warm-up round; prints the medians in files per second and the ratios to
// the fgets loop. A checker that does not exit with 0 stops the measurement.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "generate_prefs.h"

namespace {

using Clock = std::chrono::steady_clock;

// A host's own file: one server of 2 virtual hosts of 2 paths and 3 users,
// 7 MIME types and 2 global users.
constexpr FileShape HOST_FILE = {1, 2, 2, 3, 7, 2};

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Starts `argv` with its standard output on /dev/null and waits for it;
// false unless it exits with 0.
bool run(const std::vector<const char*>& argv) {
    pid_t child = fork();
    if (child == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execv(argv[0], const_cast<char* const*>(argv.data()));
        _exit(127);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The checker with `options`, then the files, ended by none.
std::vector<const char*> command(const char* checker, const std::vector<const char*>& options,
                                 const std::vector<std::string>& files) {
    std::vector<const char*> argv = {checker};
    argv.insert(argv.end(), options.begin(), options.end());
    for (const std::string& file : files) {
        argv.push_back(file.c_str());
    }
    argv.push_back(nullptr);
    return argv;
}

// One way of reading all the files; returns the seconds it took, or a
// negative number when it failed.
struct Way {
    const char* name;
    double (*time)(const char* checker, const std::vector<std::string>& files);
    std::vector<double> seconds;
};

double fgets_loop(const char*, const std::vector<std::string>& files) {
    Clock::time_point start = Clock::now();
    char line[3112];  // the reader's line buffer
    long lines = 0;
    for (const std::string& file : files) {
        std::FILE* in = std::fopen(file.c_str(), "r");
        if (in == nullptr) {
            return -1;
        }
        while (std::fgets(line, sizeof line, in) != nullptr) {
            ++lines;
        }
        std::fclose(in);
    }
    return lines > 0 ? seconds_since(start) : -1;
}

double one_run(const char* checker, const std::vector<std::string>& files) {
    Clock::time_point start = Clock::now();
    return run(command(checker, {}, files)) ? seconds_since(start) : -1;
}

double one_strict_run(const char* checker, const std::vector<std::string>& files) {
    Clock::time_point start = Clock::now();
    return run(command(checker, {"--strict"}, files)) ? seconds_since(start) : -1;
}

double process_per_file(const char* checker, const std::vector<std::string>& files) {
    Clock::time_point start = Clock::now();
    for (const std::string& file : files) {
        if (!run(command(checker, {}, {file}))) {
            return -1;
        }
    }
    return seconds_since(start);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Makes `count` host files of `lines` lines each in `folder`; none when one
// cannot be written.
std::vector<std::string> make_files(const std::string& folder, int count, long* lines) {
    std::filesystem::create_directories(folder);
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        files.push_back(folder + "/host" + std::to_string(i) + ".prefs");
        *lines = generate_prefs(files.back(), HOST_FILE);
        if (*lines == 0) {
            return {};
        }
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    int count = argc > 2 ? std::atoi(argv[2]) : 10000;
    int rounds = argc > 3 ? std::atoi(argv[3]) : 3;
    if (argc < 2 || argc > 4 || count < 1 || rounds < 1) {
        std::fprintf(stderr, "Usage: files-bench CHECKER [FILES [ROUNDS]]\n");
        return 64;
    }
    const char* dir = std::getenv("BENCH_DIR");
    std::string folder =
        std::string(dir != nullptr ? dir : "/dev/shm") + "/hosts-" + std::to_string(getpid());
    long lines = 0;
    std::vector<std::string> files = make_files(folder, count, &lines);
    Way ways[] = {{"fgets loop, in process", fgets_loop, {}},
                  {"checker, one run", one_run, {}},
                  {"checker --strict, one run", one_strict_run, {}},
                  {"checker, a process per file", process_per_file, {}}};
    for (int round = -1; round < rounds && !files.empty(); ++round) {
        for (Way& way : ways) {
            double seconds = way.time(argv[1], files);
            if (seconds < 0) {
                std::fprintf(stderr, "files-bench: %s failed\n", way.name);
                std::filesystem::remove_all(folder);
                return 1;
            }
            if (round >= 0) {
                way.seconds.push_back(seconds);
            }
        }
    }
    std::filesystem::remove_all(folder);
    if (files.empty()) {
        std::fprintf(stderr, "files-bench: cannot write the files in %s\n", folder.c_str());
        return 1;
    }
    std::printf("%d host files of %ld lines, medians of %d rounds:\n", count, lines, rounds);
    double anchor = median(ways[0].seconds);
    for (const Way& way : ways) {
        double seconds = median(way.seconds);
        std::printf("  %-30s %9.0f files/s  (%8.1f ms, %6.2f times the fgets loop)\n", way.name,
                    count / seconds, seconds * 1e3, seconds / anchor);
    }
    return 0;
}
