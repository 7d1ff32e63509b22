// How a run of the program ends early. The emulated DOS and keyboard throw these host exceptions
// to unwind the program's own code, which never throws or catches; only Machine::Run and the
// execution call (for a child) catch them.
#pragma once

#include <cstdint>

namespace emulated {

// INT 21h 4Ch: it ends the whole run, or a child back into the execution call that started it.
struct ProgramExit {
  uint8_t exitCode = 0;
};

// The program waits for a key and the keyboard's feeder has no more input.
struct InputExhausted {};

}  // namespace emulated
