// A text display as video memory and the BIOS hold it: what the machine shows (Machine::Screen),
// what the terminal draws and what the tests' dumps print.
#pragma once

#include <cstdint>

namespace emulated {

// The cursor shape's start line as INT 10h 01h takes it and 03h gives it back in CH: bit 5 hides
// the cursor (CX = 2000h), and only bits 0-4 are a scan line, in CH and in CL alike.
constexpr uint8_t CursorOffBit = 0x20;
constexpr uint8_t CursorLineMask = 0x1F;

struct ScreenImage {
  const uint8_t* cells = nullptr;  // columns * rows pairs of character and attribute, row-major
  uint8_t columns = 80;
  uint8_t rows = 25;
  uint8_t cursorColumn = 1;  // 1-based
  uint8_t cursorRow = 1;
  uint8_t cursorStartLine = 0;  // CH of INT 10h 03h, the off bit included
  uint8_t cursorEndLine = 0;    // CL of INT 10h 03h
};

}  // namespace emulated
