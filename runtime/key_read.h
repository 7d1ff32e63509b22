// Console key input: one character per read through INT 16h function 00h. An extended key reads
// as 0 and then its scan code on the next read. Ctrl+Break, caught by the run-time's INT 1Bh
// handler, ends the program at the next read: the BIOS buffer is emptied, "^C" and a line end
// are written to the console, and the exit code is 255. Ctrl+C is the ordinary character 3.
#pragma once

#include <cstdint>

namespace runtime {

// The run-time's handler entries (platform/pc.h BindHandlerEntry). Entry 2 is left for the
// launcher's output hook and entry 3 for the DOS test programs.
constexpr uint8_t BreakHandlerEntry = 0;  // INT 1Bh, Ctrl+Break
constexpr uint8_t CtrlCHandlerEntry = 1;  // INT 23h, DOS's Ctrl+C check

// Forgets any half-read key and noted Ctrl+Break, and points INT 1Bh and INT 23h at the
// run-time's handlers; run after the vectors are saved, so that Terminate() takes them away.
void StartKeyRead();

uint8_t ReadKey();
// One keystroke straight from the BIOS, with Ctrl+Break acted on before and after the wait: the
// character in the low byte (0 for an extended key), the scan code in the high byte. For a
// reader that takes whole keystrokes; it leaves a half-read extended key of ReadKey alone.
uint16_t ReadKeystroke();
// True when a read would not wait: a key in the BIOS buffer or the second code of one.
bool KeyPressed();
// True when ReadKeystroke would not wait: a key in the BIOS buffer.
bool KeystrokeWaiting();

// What the INT 1Bh handler notes; cleared by the read that acts on it.
bool BreakPending();
// Ends the program as a read does when Ctrl+Break has been noted, else returns: for a reader
// that takes its keys from INT 16h itself.
void CheckBreak();

}  // namespace runtime
