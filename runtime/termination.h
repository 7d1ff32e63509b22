// The ways the program ends: termination with an exit code (the saved interrupt vectors are put
// back, then INT 21h 4Ch), and a run-time error, which reports itself on the console first.
#pragma once

#include <cstdint>

namespace runtime {

[[noreturn]] void Terminate(uint8_t exitCode);

// "Runtime error N" and a line end on the console, then Terminate(N). 203 is heap overflow.
[[noreturn]] void RunError(uint8_t code);
constexpr uint8_t HeapOverflow = 203;

}  // namespace runtime
