// plain-loop FILE [OUT]: reads FILE line by line with fgets and, given OUT,
// writes every line to OUT with fputs. The anchor that the file checker is
// measured against as a whole process.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "Usage: plain-loop FILE [OUT]\n");
        return 64;
    }
    std::FILE* in = std::fopen(argv[1], "r");
    std::FILE* out = argc == 3 ? std::fopen(argv[2], "w") : nullptr;
    if (in == nullptr || (argc == 3 && out == nullptr)) {
        std::fprintf(stderr, "plain-loop: cannot open a file\n");
        return 2;
    }
    char line[3112];  // the reader's line buffer
    long count = 0;
    while (std::fgets(line, sizeof line, in) != nullptr) {
        ++count;
        if (out != nullptr) {
            std::fputs(line, out);
        }
    }
    std::fclose(in);
    int written = out == nullptr || std::fclose(out) == 0;
    return count > 0 && written ? 0 : 1;
}
