// Where a swap file may go: the folder named by TEMP, else by TMP, else the root of the current
// drive, as DOS programs have always looked for one.
#pragma once

#include <cstdint>

#include "launcher/resident/child_run.h"

namespace launcher {

// Writes the folder into `path`, ASCIIZ and ending in a backslash, with room left for the name
// that INT 21h 5Ah adds; a folder too long for that leaves `path` empty (no file).
void WriteSwapFolder(uint8_t (&path)[SwapPathBytes]);

}  // namespace launcher
