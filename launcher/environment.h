// The program's own environment block, read through the segment at offset 2Ch of its PSP, and
// the upper-case rule that a variable's name is looked up by.
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace launcher {

// The upper case of 81h..A7h: the case pairs of code page 437, with the accented small letters
// that have no capital of their own mapped to the plain Latin capital.
inline constexpr uint8_t UpCaseHighTable[39] = {
    0x9A, 0x90, 0x41, 0x8E, 0x41, 0x8F, 0x80, 0x45, 0x45, 0x45, 0x49, 0x49, 0x49,
    0x8E, 0x8F, 0x90, 0x92, 0x92, 0x4F, 0x99, 0x4F, 0x55, 0x55, 0x59, 0x99, 0x9A,
    0x9B, 0x9C, 0x9D, 0x9E, 0x9F, 0x41, 0x49, 0x4F, 0x55, 0xA5, 0xA5, 0x41, 0x4F};

// "a".."z" and 81h..A7h raised; every other code unchanged.
uint8_t UpCaseChar(uint8_t c);

// The value of the variable `name` (upper-cased, "=" added when it does not end in one), or the
// empty string. Entries are matched case-sensitively: only the name is raised, so an entry
// written "comspec=" is not COMSPEC.
//
// An entry is collected into a string of 255 characters: a longer one is compared and answered
// by its first 255 alone, so its value comes back cut there, and the walk goes on past its end.
// The walk ends at the empty entry that closes the block, or at the end of the segment when a
// damaged block has none.
//
// The name "==" answers the program's own path, the string that DOS places after the block's
// closing zero and a 16-bit count.
text::String GetEnvValue(text::TextView name);

}  // namespace launcher
