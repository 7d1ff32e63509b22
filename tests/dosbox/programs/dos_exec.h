// Running another program from an MS-DOS test program: INT 21h 4B00h with the environment of
// the caller, then its exit code from 4Dh.
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace dos_test {

struct ExecResult {
  bool started = false;  // false: DOS refused (AX holds its error code)
  uint16_t error = 0;
  uint8_t exitCode = 0;
};

// Gives the memory above the program's stack back to DOS first, so the child has room; the
// caller's heap is not used afterwards.
ExecResult RunProgram(text::TextView path, text::TextView tail);

}  // namespace dos_test
