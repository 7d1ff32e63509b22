// A file that kelvorin-sim reads whole: a script, or the stand-in scanner's output.
#pragma once

#include <string>

#include "tools/script/result.h"

namespace sim {

// The bytes of a regular file, or why not (strerror's text, "a folder, not a file", "not a
// regular file"): a folder, a FIFO or a device is refused before it is read, so that nothing
// blocks on it.
script::Result<std::string> ReadRegularFile(const std::string& path);

}  // namespace sim
