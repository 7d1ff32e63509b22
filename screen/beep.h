// The program's audible signal: 2000 Hz for 100 ms on the PC speaker, then silence.
#pragma once

namespace screen {

void Beep();

}  // namespace screen
