// The rectangle of the screen that a child's console output is drawn in, with a cursor of its
// own, and the drawing steps of the output hook. Cells go straight into video page 0, where
// INT 10h 09h would put them; scrolling is the BIOS's (INT 10h 06h) and so is the cursor
// (INT 10h 02h), never DOS, so the hook is never entered again from inside itself. Coordinates
// here count from 0, as the BIOS does.
//
// The output of one DOS call is drawn between BeginConsoleOutput and EndConsoleOutput. Inside
// that span nothing that the child could look at is kept current; at its end every cell, the
// BIOS's cursor of page 0 and the hardware cursor are as the BIOS calls of the rules, one per
// byte, would have left them.
#pragma once

#include <cstdint>

#include "launcher/resident/child_run.h"

namespace launcher {

// The hook's window: set from the run's request alone (RunChild), read and moved by the hook.
extern CaptureWindow ConsoleWindow;

// Takes the display's mode and the BIOS's cursor of page 0 as the child left them.
void BeginConsoleOutput();
// Writes the cells still pending and moves the BIOS's and the hardware cursor, when the call
// moved them.
void EndConsoleOutput();

// One byte of console output: bell silent; backspace blanks the cell to the left, never past the
// left edge; tab to the next column a multiple of 8 from the left edge; line feed a row down,
// scrolling on the bottom row with the column kept; carriage return to the left edge; every other
// byte, control codes included, drawn as a glyph. The cursor follows.
void PutConsoleChar(uint8_t c);

// The bytes one after another as PutConsoleChar puts them; a row's run of glyphs goes at once.
void PutConsoleText(const uint8_t* bytes, uint16_t count);

// Draws `c` where the BIOS's cursor stands, which is the window cursor unless the child moved
// it since its last output, and moves the window cursor on: to the next row's start after the
// right edge, and after the bottom-right cell to the start of the bottom row once the window has
// scrolled up. The cursor is left where `c` was drawn.
void PutAndAdvance(uint8_t c);

}  // namespace launcher
