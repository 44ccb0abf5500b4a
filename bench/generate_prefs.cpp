/*
 * Writes a synthetic preferences file whose text follows from the shape alone, so the same shape
 * gives the same bytes on each run. Nested loops write servers, their virtual hosts and their
 * paths, while one helper writes both global and server users. They all add to one running line
 * count, which the caller gets back, with 0 kept for a file that cannot be opened.
 */
#include "generate_prefs.h"

#include <cstdio>

namespace {

void user_block(std::FILE* out, const char* kind, int owner, int number, long* lines) {
    std::fprintf(out, "user '%s%d-%d'\nuserpassword 'pw%d'\nuserlevel %d\nuserflags 1\n", kind,
                 owner, number, number * 7919, number % 255);
    *lines += 4;
}

}  // namespace

long generate_prefs(const std::string& path, const FileShape& shape) {
    std::FILE* out = std::fopen(path.c_str(), "w");
    if (out == nullptr) {
        return 0;
    }
    // Ten header lines and the single mimedefault line. HOSTING_FILE comes to 11 + 200 + 1000 * 4
    // + 2000 * (2 + 3 + 9 + 20) = 72,211 lines.
    long lines = 11;
    std::fprintf(out,
                 "# Created with QuillMarshPrefs\n#\nlogdir 'logs'\nlogsize 1048576\n"
                 "dyndns_active 0\ndyndns_webip 1\ndyndns_frequency 30\ndyndns_host ''\n"
                 "dyndns_user ''\ndyndns_pass ''\n");
    for (int m = 0; m < shape.mime_types; ++m, ++lines) {
        std::fprintf(out, "mimetype 'ext%d' 'application/x-type-%d'\n", m, m);
    }
    for (int u = 0; u < shape.global_users; ++u) {
        user_block(out, "global", 0, u, &lines);
    }
    std::fprintf(out, "mimedefault 'application/octet-stream'\n");
    for (int s = 0; s < shape.servers; ++s) {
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
    std::fclose(out);
    return lines;
}
