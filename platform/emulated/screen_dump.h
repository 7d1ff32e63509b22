// The screen dump: the text in which tests, kelvorin-sim and the DOSBox tests show a text display,
// so that the emulated PC's screens and those taken under DOSBox compare as text.
//
//   --- screen 80x25 cursor C,R lines T-B     ("lines off" when the cursor is hidden)
//   one line per row of characters, code page 866 shown as UTF-8
//   --- attributes
//   one line per row of attributes, two upper-case hex digits per cell, no spaces
#pragma once

#include <cstdint>
#include <string>

namespace emulated {

// The cursor shape's start line as INT 10h 01h takes it and 03h gives it back in CH: bit 5 hides
// the cursor (CX = 2000h), and only bits 0-4 are a scan line, in CH and in CL alike.
constexpr uint8_t CursorOffBit = 0x20;
constexpr uint8_t CursorLineMask = 0x1F;

// A text display as video memory and the BIOS hold it.
struct ScreenImage {
  const uint8_t* cells = nullptr;  // columns * rows pairs of character and attribute, row-major
  uint8_t columns = 80;
  uint8_t rows = 25;
  uint8_t cursorColumn = 1;  // 1-based
  uint8_t cursorRow = 1;
  uint8_t cursorStartLine = 0;  // CH of INT 10h 03h, the off bit included
  uint8_t cursorEndLine = 0;    // CL of INT 10h 03h
};

std::string FormatScreenDump(const ScreenImage& screen);

}  // namespace emulated
