// Generated preferences files of a given shape, for the benchmarks.
#pragma once

#include <string>

struct FileShape {
    int servers;
    int vhosts_per_server;
    int paths_per_vhost;
    int users_per_server;
    int mime_types;
    int global_users;
};

// A hosting setup: 2,000 servers of 3 virtual hosts of 3 paths and 5 users,
// 200 MIME types and 1,000 global users.
inline constexpr FileShape HOSTING_FILE = {2000, 3, 3, 5, 200, 1000};

// A large file without paths: 50,000 servers of 2 virtual hosts and 4 users,
// and 200 MIME types.
inline constexpr FileShape LARGE_FILE = {50000, 2, 0, 4, 200, 0};

// Writes a file of `shape` to `path`, as the editor writes one; returns its
// number of lines.
long generate_prefs(const std::string& path, const FileShape& shape);
