/*
 * Writes synthetic preferences files with fprintf and returns how many lines they hold. Both
 * writers start with the same head of settings, then add either many small servers or one server
 * with a single long list. The line count is not read back from the file: each step adds to one
 * running total next to the text it prints, so a changed format string needs its count changed
 * too. A result of 0 means the file could not be opened or closed properly.
 */
#include "generate_prefs.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The four lines added here are also the factor 4 per user in lines_per_server and with_lines.
void user_block(std::FILE* out, const char* kind, int owner, int number, long* lines) {
    std::fprintf(out, "user '%s%d-%d'\nuserpassword 'pw%d'\nuserlevel %d\nuserflags 1\n", kind,
                 owner, number, number * 7919, number % 255);
    *lines += 4;
}

// The lines before the servers: settings, MIME types and global users.
void head(std::FILE* out, const FileShape& shape, long* lines) {
    *lines += 11;
    // Ten lines come from this text; the eleventh counted above is the mimedefault line at the
    // end.
    std::fprintf(out,
                 "# Created with QuillMarshPrefs\n#\nlogdir 'logs'\nlogsize 1048576\n"
                 "dyndns_active 0\ndyndns_webip 1\ndyndns_frequency 30\ndyndns_host ''\n"
                 "dyndns_user ''\ndyndns_pass ''\n");
    for (int m = 0; m < shape.mime_types; ++m, ++*lines) {
        std::fprintf(out, "mimetype 'ext%d' 'application/x-type-%d'\n", m, m);
    }
    for (int u = 0; u < shape.global_users; ++u) {
        user_block(out, "global", 0, u, lines);
    }
    std::fprintf(out, "mimedefault 'application/octet-stream'\n");
}

long lines_per_server(const FileShape& shape) {
    return 2 + shape.vhosts_per_server * (1 + shape.paths_per_vhost) + 4 * shape.users_per_server;
}

// The `i`th of `count` keys falling from `highest` to `lowest`, many equal
// when there are more entries than keys; from the lowest with `reversed`.
int falling_key(long i, long count, int highest, int lowest, bool reversed) {
    // With 512 entries from 127 to -128, place * 256 / 512 gives each key to two neighbours. With
    // fewer entries than keys, some keys are skipped and the lowest is not reached.
    long place = reversed ? count - 1 - i : i;
    return highest - static_cast<int>(place * (highest - lowest + 1) / count);
}

}  // namespace

FileShape with_lines(const FileShape& shape, long lines) {
    FileShape sized = shape;
    long fixed = 12 + shape.mime_types + 4L * shape.global_users;
    // For HOSTING_SHAPE and 1,000,000 lines: (1000000 - 612) / 22 gives 45426 servers. A size
    // below the fixed part still gets one server.
    sized.servers = static_cast<int>(std::max(1L, (lines - fixed) / lines_per_server(shape)));
    return sized;
}

long generate_prefs(const std::string& path, const FileShape& shape) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        return 0;
    }
    long lines = 0;
    head(out, shape, &lines);
    for (int s = 0; s < shape.servers; ++s) {
        // The modulo keeps the port between 1024 and 61023, however many servers there are.
        std::fprintf(out, "# ------------------ Server %d\nserver 'Server %d' %d\n", s, s,
                     1024 + s % 60000);
        lines += 2;
        for (int h = 0; h < shape.vhosts_per_server; ++h, ++lines) {
            std::fprintf(out, "vhost '#?site%d-%d.example.com' %d\n", s, h,
                         shape.vhosts_per_server - h);
            for (int p = 0; p < shape.paths_per_vhost; ++p, ++lines) {
                std::fprintf(out, "path '/area%d/' 'work:sites/site%d-%d/area%d' 0 0 0 5\n", p, s,
                             h, p);
            }
        }
        for (int u = 0; u < shape.users_per_server; ++u) {
            user_block(out, "user", s, u, &lines);
        }
    }
    // Closing flushes buffered text, so a failure here also gives 0.
    return std::fclose(out) == 0 ? lines : 0;
}

long generate_long_list(const std::string& path, LongList list, long entries, bool reversed) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        return 0;
    }
    long lines = 0;
    head(out, LIGHT_SHAPE, &lines);
    std::fprintf(out, "# ------------------ Mass hosting\nserver 'Mass hosting' 80\n");
    lines += 2;
    if (list == PATHS_OF_ONE_HOST) {
        std::fprintf(out, "vhost '#?' 0\n");
        ++lines;
    }
    // Entry numbers rise in both orders; only the keys are reversed.
    for (long i = 0; i < entries; ++i, ++lines) {
        if (list == PATHS_OF_ONE_HOST) {
            // Virtual paths of 200 down to 10 characters: "/", the entry's
            // number, padding and "/".
            std::size_t length =
                static_cast<std::size_t>(falling_key(i, entries, 200, 10, reversed));
            std::string number = std::to_string(i);
            // The min stops the unsigned subtraction from wrapping when the number has more digits
            // than fit.
            std::string padding(length - 2 - std::min(number.size(), length - 2), 'p');
            std::fprintf(out, "path '/%s%s/' 'work:sites/area%ld' 0 0 0 5\n", number.c_str(),
                         padding.c_str(), i);
        } else {
            std::fprintf(out, "vhost '#?site%ld.example.com' %d\n", i,
                         falling_key(i, entries, 127, -128, reversed));
        }
    }
    return std::fclose(out) == 0 ? lines : 0;
}
