// The longest line that the reader takes whole, and what a save says of a
// line that would be longer.
#pragma once

#include <cstddef>
#include <string>

#include "model/entries.h"
#include "prefsfile/load_prefs.h"

// The longest line that the reader takes whole, its newline included.
constexpr std::size_t LONGEST_LINE = LINE_BUFFER_SIZE - 1;

// The texts for a message that a line of `bytes` bytes, longer than
// LONGEST_LINE, would be written: for the logdir line, for the line of the
// path `path` of `host` in `server`, and for any other line.
//
// Only a logdir line and a path line can be too long: the values of every
// other line have capacities that keep it shorter, escapes included.
std::string logdir_too_long(std::size_t bytes);
std::string path_too_long(const PathNode* path, const VHostNode* host, const ServerNode* server,
                          std::size_t bytes);
std::string value_too_long(std::size_t bytes);
