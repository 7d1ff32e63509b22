// The key harness's mouse: a driver in front of DOSBox's, which has no way to be fed buttons.
// INT 33h 03h, 05h and 06h are answered from the harness's own buttons and press and release
// counters (the position stays the real driver's, which also draws the pointer); every other
// function goes to DOSBox's driver, and a reset empties the counters as it does. The harness's
// clock runs with the program's waits (INT 15h 86h), so that a gesture's changes come at their
// times into a wait of the program, as the emulated clock has them come: the gestures are those
// of the emulated PC's player (tools/script/script.h), played from the events file's records.
#pragma once

#include <cstdint>

#include "tools/script/event_record.h"

namespace dos_test {

using script::MouseGesture;

// Hooks INT 33h and INT 15h on two handler entries; UnhookHarnessMouse puts both back.
void HookHarnessMouse(uint8_t mouseEntry, uint8_t waitEntry);
void UnhookHarnessMouse();

// A mouse record: the rest with the hand off the mouse, the pointer to the cell, the press, the
// changes after it put on the clock. `holdMs` is how long a press is held.
void PlayGesture(MouseGesture gesture, uint8_t column, uint8_t row, uint16_t holdMs);

// Whether a change is still to come, and waits for the first of them if so.
bool WaitForDueChange();

}  // namespace dos_test
