// The command interpreter C:\COMMAND.COM, as the shell runs it through COMSPEC with "/C command".
// Like DOS's, it first shrinks its memory block to what it needs (4Ah), so that the program it
// runs gets the rest. It takes the command's first word as the program, ".COM" and then ".EXE"
// tried when the name has no extension, and runs it through INT 21h 4B00h from inside itself,
// with the rest of the command as the tail (its leading blank kept) and two FCBs parsed from that
// (29h); or it writes "Bad command or file name" through 09h when no such program is on the
// drive. It ends with 4C00h: the program's exit code does not come back through it. Without "/C"
// it has nothing to do (an interactive interpreter is not emulated) and ends at once.
#pragma once

#include <cstdint>

namespace emulated {

class Machine;

constexpr char CommandInterpreterPath[] = "C:\\COMMAND.COM";

void RunCommandInterpreter(Machine& machine, uint16_t pspSegment);

}  // namespace emulated
