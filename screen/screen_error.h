// The one way in which the screen layer reports that it cannot go on: "ScreenKit error: " and
// the message of the code on the console, then the program's normal termination with exit code 0.
#pragma once

#include <cstdint>

namespace screen {

constexpr uint8_t ErrNoScreenMemory = 1;  // "Not enough memory to initialize screen"
constexpr uint8_t ErrInactiveScreen = 2;  // "Cannot write to inactive screen"
constexpr uint8_t ErrNoCopyMemory = 3;    // "Not enough memory for screen move/copy"
// Any other code: "Unknown Error". TextScreen's Setup and SaveDisplay raise ErrNoScreenMemory
// when the heap has no block for the buffer.

[[noreturn]] void ScreenError(uint8_t code);

}  // namespace screen
