// startup-bench RUNS TITLE COMMAND... [-- TITLE COMMAND...]...: starts each
// COMMAND in turn, RUNS times each after two warm-up rounds, on the X display,
// and measures, each time, the time from the start to the first drawing of
// its window titled TITLE, the processor time that its threads still running
// then took until then (a thread that has ended is not counted), and the
// peak memory of the process. Prints each command's medians, and the ratios
// of the last command's medians to each of the others'.
#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Reads the title from WM_NAME, whatever its text type. The length of 256 counts 32-bit units, so
// up to 1,024 bytes are fetched. The value has no terminating zero, hence the explicit length. A
// window without the property gives an empty string.
std::string window_name(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::string name;
    if (reply != nullptr) {
        name.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply)));
        std::free(reply);
    }
    return name;
}

// Whether the middle of the window holds anything but the black of an
// empty screen.
bool drawn(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (geometry == nullptr) {
        return false;
    }
    // The coordinates are relative to the window: one of 450 by 466 is sampled at the single pixel
    // (225, 233). Fetching one pixel keeps each poll cheap, so the polling disturbs the measured
    // process little.
    std::int16_t x = static_cast<std::int16_t>(geometry->width / 2);
    std::int16_t y = static_cast<std::int16_t>(geometry->height / 2);
    std::free(geometry);
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        connection, xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, x, y, 1, 1, ~0u),
        nullptr);
    if (image == nullptr) {
        return false;
    }
    const std::uint8_t* pixel = xcb_get_image_data(image);
    // Only the first three bytes count; a fourth one, where the pixel format has it, is not looked
    // at. A window whose middle is truly black would count as not drawn.
    bool any = xcb_get_image_data_length(image) >= 3 && (pixel[0] | pixel[1] | pixel[2]) != 0;
    std::free(image);
    return any;
}

// The mapped window titled `title`, or 0.
xcb_window_t find_window(xcb_connection_t* connection, xcb_window_t root,
                         const std::string& title) {
    xcb_query_tree_reply_t* tree =
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr);
    if (tree == nullptr) {
        return 0;
    }
    xcb_window_t found = 0;
    xcb_window_t* children = xcb_query_tree_children(tree);
    // Looks at direct children of the root only, so the titled window must not have been put
    // inside a frame by a window manager.
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == 0; ++i) {
        xcb_get_window_attributes_reply_t* attributes = xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr);
        // The attributes are null when a window vanished after the tree was read; such a window is
        // passed over, and free() accepts the null.
        bool mapped = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        if (mapped && window_name(connection, children[i]) == title) {
            found = children[i];
        }
    }
    std::free(tree);
    return found;
}

// The processor time that the threads of process `pid` still running have
// had so far.
double cpu_milliseconds(pid_t pid) {
    std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* directory = opendir(tasks.c_str());
    if (directory == nullptr) {
        return 0;
    }
    double nanoseconds = 0;
    while (dirent* entry = readdir(directory)) {
        if (entry->d_name[0] != '.') {
            // The first number in a thread's schedstat is its time on a processor in nanoseconds.
            // If the thread has ended since the folder was listed, the read fails and adds 0.
            std::ifstream schedstat(tasks + "/" + entry->d_name + "/schedstat");
            double on_cpu = 0;
            schedstat >> on_cpu;
            nanoseconds += on_cpu;
        }
    }
    closedir(directory);
    return nanoseconds / 1e6;
}

struct Run {
    double milliseconds;
    double cpu_milliseconds;
    long peak_kib;
};

// Starts the command, polls the display until its window shows something, then interrupts it and
// collects its usage. The order of the readings matters: elapsed time first, so that reading /proc
// is not part of it, then processor time while the process still has its /proc entry, and peak
// memory last, as wait4() delivers it only at the end. The peak therefore covers the shutdown too.
Run run_once(xcb_connection_t* connection, xcb_window_t root, const std::string& title,
             char** command) {
    Clock::time_point start = Clock::now();
    pid_t child = fork();
    if (child == 0) {
        execvp(command[0], command);
        _exit(127);
    }
    xcb_window_t window = 0;
    // The search by title stops once the window is found; from then on only its middle pixel is
    // polled.
    while (window == 0 || !drawn(connection, window)) {
        if (window == 0) {
            window = find_window(connection, root, title);
        }
        // The pause leaves the processor to the starting program and bounds how finely the time is
        // resolved: a drawing is noticed at least 0.2 ms late in the worst case.
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    double cpu = cpu_milliseconds(child);
    kill(child, SIGINT);
    int status;
    struct rusage usage;
    // Reaps the child, so that the next run starts only after this process has gone. On Linux
    // ru_maxrss is in KiB, which the output divides by 1024.
    wait4(child, &status, 0, &usage);
    return {elapsed, cpu, usage.ru_maxrss};
}

// Takes a copy, so the caller's order stays as it was. With an even count it returns the upper of
// the two middle values: of 4 sorted values, the third. The vector must not be empty, which main
// ensures by asking for at least one run.
template <class T>
T median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Series {
    std::string title;
    // Points into main's argv and ends at the null that series_of() puts in place of the
    // separator.
    char** command;
    std::vector<double> times;
    std::vector<double> cpu_times;
    std::vector<long> peaks;
};

// The series of the arguments after RUNS: TITLE COMMAND..., split at "--".
std::vector<Series> series_of(int argc, char** argv) {
    std::vector<Series> all;
    int start = 2;
    // Runs up to argc itself, so the end of the arguments closes the last series as a "--" would.
    // For "startup-bench 5 A a -- B b", argc is 7: i = 4 closes A with command a, and i = 7 closes
    // B with command b. Testing i == argc first keeps strcmp() away from the null at argv[argc].
    for (int i = 2; i <= argc; ++i) {
        if (i == argc || std::strcmp(argv[i], "--") == 0) {
            // A series needs a title and at least one command word; one that is too short rejects
            // the whole command line, and main prints the usage.
            if (i - start < 2) {
                return {};
            }
            // execvp() and command_text() both stop at this null, so no command runs on into the
            // next series.
            argv[i] = nullptr;
            all.push_back({argv[start], argv + start + 1, {}, {}, {}});
            start = i + 1;
        }
    }
    return all;
}

std::string command_text(char** command) {
    std::string text;
    for (char** word = command; *word != nullptr; ++word) {
        text += std::string(text.empty() ? "" : " ") + *word;
    }
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 0;
    std::vector<Series> series = series_of(argc, argv);
    if (runs < 1 || series.empty()) {
        std::fprintf(stderr,
                     "Usage: startup-bench RUNS TITLE COMMAND... [-- TITLE COMMAND...]...\n");
        return 64;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startup-bench: no display\n");
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Each round starts with the next command, so that none always runs
    // right after the same other one.
    for (int round = -2; round < runs; ++round) {
        for (std::size_t i = 0; i < series.size(); ++i) {
            // Adding 2 makes the first warm-up round number 0, so the index is never negative.
            // With three commands the rounds run 0 1 2, then 1 2 0, then 2 0 1.
            Series& s = series[(static_cast<std::size_t>(round + 2) + i) % series.size()];
            Run run = run_once(connection, root, s.title, s.command);
            // The rounds -2 and -1 only warm the caches and are not recorded.
            if (round >= 0) {
                s.times.push_back(run.milliseconds);
                s.cpu_times.push_back(run.cpu_milliseconds);
                s.peaks.push_back(run.peak_kib);
            }
        }
    }
    std::printf("medians of %d interleaved runs each:\n", runs);
    for (const Series& s : series) {
        std::printf(
            "  %-60s %6.1f ms to the window drawn (processor %5.1f ms), peak memory %5.1f MiB\n",
            command_text(s.command).c_str(), median(s.times), median(s.cpu_times),
            median(s.peaks) / 1024.0);
    }
    const Series& last = series.back();
    // Leaves out the last series, which is the one being compared; a single command thus prints no
    // ratios.
    for (std::size_t i = 0; i + 1 < series.size(); ++i) {
        std::printf(
            "  ratio to %s: time %.2f, processor %.2f, memory %.2f (%+.1f MiB)\n",
            command_text(series[i].command).c_str(), median(last.times) / median(series[i].times),
            median(last.cpu_times) / median(series[i].cpu_times),
            static_cast<double>(median(last.peaks)) / static_cast<double>(median(series[i].peaks)),
            static_cast<double>(median(last.peaks) - median(series[i].peaks)) / 1024.0);
    }
    xcb_disconnect(connection);
    return 0;
}
