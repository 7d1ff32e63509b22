// The rectangle of the screen that a child's console output is drawn in, with a cursor of its
// own, and the drawing steps of the output hook. Everything is drawn through the BIOS on video
// page 0 (INT 10h 02h, 09h, 06h), never through DOS, so the hook is never entered again from
// inside itself. Coordinates here count from 0, as the BIOS does.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace launcher {

struct CaptureWindow {
  uint8_t left = 0;
  uint8_t top = 0;
  uint8_t right = 79;     // inclusive
  uint8_t bottom = 24;    // inclusive
  uint8_t colour = 0x07;  // of every cell written and of the line that scrolling brings in
  // The only cursor the hook believes; it never rests outside the window.
  uint8_t cursorColumn = 0;
  uint8_t cursorRow = 0;
  pc::FarPtr previousVector;  // INT 21h as RunCaptured found it
};

// Filled by RunCaptured, read and moved by the hook.
extern CaptureWindow ConsoleWindow;

// One byte of console output: bell silent; backspace blanks the cell to the left, never past the
// left edge; tab to the next column a multiple of 8 from the left edge; line feed a row down,
// scrolling on the bottom row with the column kept; carriage return to the left edge; every other
// byte, control codes included, drawn as a glyph. The hardware cursor follows.
void PutConsoleChar(uint8_t c);

// Draws `c` at the window cursor and moves the window cursor on: to the next row's start after
// the right edge, and after the bottom-right cell to the start of the bottom row once the window
// has scrolled up. The hardware cursor is left where `c` was drawn.
void PutAndAdvance(uint8_t c);

// Moves the hardware cursor of page 0 to the window cursor.
void PlaceHardwareCursor();

}  // namespace launcher
