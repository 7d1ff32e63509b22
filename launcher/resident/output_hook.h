// The INT 21h handler that draws a child's console output into ConsoleWindow: character output
// (02h), direct console output (06h, but DL = FFh, an input request, goes on), string output
// (09h) and writes to handles 1 and 2 (40h), even when the child has redirected them. Every other
// call goes on to ChainVector with its registers and return frame untouched.
//
// A handled call returns with the carry clear, interrupts enabled and every register as it came,
// but AX after 40h, which holds the count written.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace launcher {

// The handler entry that runtime/key_read.h leaves for this hook.
constexpr uint8_t OutputHookEntry = 2;

// Where the calls that the hook does not handle go: RunCaptured sets it to the INT 21h vector of
// the program's start-up before it binds the hook.
extern pc::FarPtr ChainVector;

// A "$"-terminated string of 09h is read up to the "$" or the end of its 64 KB segment, whichever
// comes first, so that a string without one cannot keep the hook drawing for ever.
bool OutputHook(pc::Regs& regs);

// Binds OutputHook to its handler entry with ChainVector as its chain; the far address to put
// into the INT 21h vector.
pc::FarPtr BindOutputHook();

}  // namespace launcher
