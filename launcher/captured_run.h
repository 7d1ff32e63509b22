// Running a command with its console output drawn into a rectangle of the screen: OutputHook on
// INT 21h for the time of the run, around Launch.
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace launcher {

// The rectangle is refused: nothing was installed, drawn or run.
constexpr int16_t ErrBadWindow = 99;

// Draws the output of `command` (run as Launch runs it, without a progress procedure) in the
// rectangle left..right, top..bottom (1-based columns and rows, not compared with the display's
// size) in `colour`. Output starts at the hardware cursor, moved into the rectangle; the
// rectangle is not cleared. Answers ErrBadWindow when left > right, top > bottom or either is 0,
// else Launch's result, after INT 21h has been put back as it was found.
int16_t RunCaptured(text::TextView command, bool throughInterpreter, uint8_t left, uint8_t top,
                    uint8_t right, uint8_t bottom, uint8_t colour);

}  // namespace launcher
