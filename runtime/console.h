// Console text output: text written at the console cursor through the BIOS, inside a window
// (initially the whole display) within which it wraps and scrolls and relative to which the
// cursor is placed. Its text colour is the colour that was under the cursor at start, with the
// blink bit cleared. Coordinates of the window are absolute 1-based cells; cursor positions are
// 1-based and relative to the window.
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace runtime::console {

struct Window {
  uint8_t left = 1;
  uint8_t top = 1;
  uint8_t right = 80;
  uint8_t bottom = 25;
};

void Start();

// Control characters: CR to the window's left edge, LF one row down (scrolling on the last row),
// BS one column left within the row, BEL nothing; every other byte is drawn as a glyph.
void Write(uint8_t c);
void Write(text::TextView s);
void WriteLine(text::TextView s = {});  // s, then CR and LF

// Fills the window with spaces in the text colour and puts the cursor at its top-left corner.
void Clear();
// Takes the rectangle as the window when it is well-formed and lies on the display, and then
// puts the cursor at its top-left corner; otherwise leaves everything as it was and answers false.
bool SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
Window GetWindow();

// Ignored when the position lies outside the window.
void MoveCursor(uint8_t column, uint8_t row);
uint8_t CursorX();
uint8_t CursorY();

uint8_t TextColour();
void SetTextColour(uint8_t attr);

}  // namespace runtime::console
