#include "prefsfile/line_check.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "model/basic_settings.h"
#include "model/model.h"

namespace {

// The length of a line as the writer writes it: its keyword, then each
// value after a blank (a quoted text escaped, or a number), then its newline.
class LineLength {
public:
    explicit LineLength(const char* keyword) : bytes_(std::strlen(keyword) + 1) {}

    LineLength& quoted(const char* text) {
        bytes_ += 3;
        for (const char* c = text; *c != '\0'; ++c) {
            bytes_ += *c == '\'' || *c == '\\' ? 2 : 1;
        }
        return *this;
    }

    LineLength& number(long n) {
        bytes_ += 1 + std::to_string(n).size();
        return *this;
    }

    std::size_t bytes() const { return bytes_; }

private:
    std::size_t bytes_;
};

// A name of an entry for a message, cut to a readable length.
std::string shown(const char* text) {
    constexpr std::size_t MOST = 40;
    std::string name(text);
    return "'" + (name.size() > MOST ? name.substr(0, MOST) + "..." : name) + "'";
}

std::string too_long(const std::string& what, std::size_t bytes) {
    return what + " would make a line of " + std::to_string(bytes) + " bytes, longer than the " +
           std::to_string(LONGEST_LINE) + " that a line can have";
}

std::size_t path_line(const PathNode* path) {
    LineLength line("path");
    line.quoted(path->virtual_path.c_str()).quoted(path->actual_path.c_str());
    for (std::uint8_t level : path->level) {
        line.number(level);
    }
    return line.bytes();
}

std::string overlong_path() {
    for (const ServerNode* s : exec::entries<ServerNode>(model().servers)) {
        for (const VHostNode* h : exec::entries<VHostNode>(s->vhosts)) {
            for (const PathNode* p : exec::entries<PathNode>(h->paths)) {
                std::size_t bytes = path_line(p);
                if (bytes > LONGEST_LINE) {
                    return too_long("Virtual path and Actual Path of the path " +
                                        shown(p->virtual_path.c_str()) + " (virtual host " +
                                        shown(h->pattern.c_str()) + " of the server " +
                                        shown(s->name.c_str()) + ")",
                                    bytes);
                }
            }
        }
    }
    return "";
}

}  // namespace

std::string overlong_line(std::size_t longest) {
    std::size_t logdir = LineLength("logdir").quoted(basic_settings().text(GID_LOGDIR)).bytes();
    if (logdir > LONGEST_LINE) {
        return too_long("Directory (Basic Settings)", logdir);
    }
    std::string path = overlong_path();
    return path.empty() ? too_long("A value", longest) : path;
}
