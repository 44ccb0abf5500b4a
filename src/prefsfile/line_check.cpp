/*
 * Builds the messages for lines over LONGEST_LINE; the public functions differ in how they name
 * the line, and too_long adds the sizes.
 */
#include "prefsfile/line_check.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "platform/dos/shown_name.h"

namespace {

// A name of an entry for a message, cut to a readable length, its control
// bytes shown as escapes.
std::string shown(const char* text) {
    constexpr std::size_t MOST = 40;
    std::string name(text);
    // Noted before the resize hides it. A 45-byte name keeps its first 40 bytes and ends in "...".
    // Cutting before the escapes are made means that none is split, though the result may exceed
    // 40 characters.
    bool cut = name.size() > MOST;
    name.resize(std::min(name.size(), MOST));
    std::string result = "'";
    result += dos::shown_name(name.c_str());
    result += cut ? "...'" : "'";
    return result;
}

std::string too_long(const std::string& what, std::size_t bytes) {
    return what + " would make a line of " + std::to_string(bytes) + " bytes, longer than the " +
           std::to_string(LONGEST_LINE) + " that a line can have";
}

}  // namespace

std::string logdir_too_long(std::size_t bytes) {
    return too_long("Directory (Basic Settings)", bytes);
}

// Names the host and server as well, since the virtual path alone need not tell which entry is
// meant.
std::string path_too_long(const PathNode* path, const VHostNode* host, const ServerNode* server,
                          std::size_t bytes) {
    return too_long("Virtual path and Actual Path of the path " +
                        shown(path->virtual_path.c_str()) + " (virtual host " +
                        shown(host->pattern.c_str()) + " of the server " +
                        shown(server->name.c_str()) + ")",
                    bytes);
}

std::string value_too_long(std::size_t bytes) { return too_long("A value", bytes); }
