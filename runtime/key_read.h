// Console key input: one character per read through INT 16h function 00h. An extended key reads
// as 0 and then its scan code on the next read. Ctrl+Break, caught by the run-time's INT 1Bh
// handler, ends the program at the next read: the BIOS buffer is emptied, "^C" and a line end
// are written to the console, and the exit code is 255. Ctrl+C is the ordinary character 3.
#pragma once

#include <cstdint>

namespace runtime {

uint8_t ReadKey();
// True when a read would not wait: a key in the BIOS buffer or the second code of one.
bool KeyPressed();

// What the INT 1Bh handler notes; cleared by the read that acts on it.
bool BreakPending();

}  // namespace runtime
