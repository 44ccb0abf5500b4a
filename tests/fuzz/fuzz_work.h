// What the fuzz targets share at start: a directory for the files of this
// process, made under TMPDIR, or on the memory file system where the syncs
// of each save cost nothing, and removed when the process ends (a crash or a
// timeout ends it without that removal; the fuzz scripts point TMPDIR at a
// directory of their own for it), and standard output sent away, since the
// reader's messages are not wanted here.
#pragma once

#include <string>

// Makes the directory and sends standard output away; aborts when either
// cannot be done. Returns the directory's path.
std::string start_fuzz_work();
