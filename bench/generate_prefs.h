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

// The common hosting shape, with as many servers as a given size asks for:
// servers of 2 virtual hosts of 3 paths and 3 users, 200 MIME types and 100
// global users.
inline constexpr FileShape HOSTING_SHAPE = {0, 2, 3, 3, 200, 100};

// The light shape, the large file's, with as many servers as a given size
// asks for.
inline constexpr FileShape LIGHT_SHAPE = {0, 2, 0, 4, 200, 0};

// `shape` with as many servers as make a file of about `lines` lines.
FileShape with_lines(const FileShape& shape, long lines);

// Writes a file of `shape` to `path`, as the editor writes one; returns its
// number of lines.
long generate_prefs(const std::string& path, const FileShape& shape);

// The two long lists.
enum LongList {
    PATHS_OF_ONE_HOST,    // one server of one virtual host with all the paths
    HOSTS_OF_ONE_SERVER,  // one server with all the virtual hosts, of no paths
};

// Writes a file of one long list of `entries` entries to `path`, in the
// order the editor writes them (longest path first, higher priority first,
// many equal), or in the reverse of that order; returns its number of lines.
long generate_long_list(const std::string& path, LongList list, long entries, bool reversed);
