// Running another program from inside the shell. A loaded DOS program owns all free memory, so
// Launch gives back what the heap does not use, runs the program through INT 21h 4B00h with the
// vectors of the program's start-up in force, and takes the memory back afterwards.
#pragma once

#include <cstdint>

#include "launcher/resident/child_run.h"
#include "platform/pc.h"
#include "text/short_string.h"

namespace launcher {

// Fewer releasable bytes than this are not worth a run: MinReleasable div 16 = 1250 paragraphs.
constexpr uint16_t MinReleasable = 20000;

// Results of Launch besides 0 (the program ran and ended; its exit code is not fetched) and the
// DOS error codes of the execution call (2 file not found, 8 not enough memory, ...).
constexpr int16_t ErrShrinkRefused = -2;    // nothing has changed
constexpr int16_t ErrRegrowRefused = -3;    // the block stays small, the heap end stays lowered
constexpr int16_t ErrTooLittleMemory = -4;  // nothing has changed

// The stages of a run that a progress procedure is told of, with their value; the numbers are
// those that progress procedures have always been given.
enum class LaunchStage : uint8_t {
  Starting = 0,         // before the run; value 0
  InterpreterRoom = 1,  // an empty command: kilobytes left for the interpreter, less about 3.75 KB
  Ran = 2,              // after it, when the command was not empty or DOS refused it; value 0
  Finished = 3,         // last; value 0
};

// Never called on ErrTooLittleMemory or ErrShrinkRefused; on ErrRegrowRefused only Starting has
// been.
using LaunchProgress = void (*)(LaunchStage stage, uint16_t value);

// Runs `command`: through the command interpreter named by COMSPEC with the tail "/C " + command,
// or directly, the path up to the first space and the tail from that space on; an empty command
// starts the interpreter alone. The path and the tail are cut to 127 characters; DOS receives at
// most 79 characters of the path and 126 of the tail.
//
// The block keeps what lies below the heap pointer and gives back the free memory above it in
// whole paragraphs, all but one (none when less than a paragraph is free).
// Launch's own buffers for DOS (the ASCIIZ path, the tail, the parameter block and the two file
// control blocks) are a heap block of their own while it runs, since the PC's memory is the only
// place DOS can read them on every machine; the arithmetic counts that block as in use, and a
// heap without room for it answers ErrTooLittleMemory.
int16_t Launch(text::TextView command, bool throughInterpreter, LaunchProgress progress);

// Launch with the child's console output drawn in `window` by the output hook, which passes what
// it does not take on to `chain`; INT 21h is put back to window.previousVector after the run.
struct CapturedOutput {
  CaptureWindow window;
  pc::FarPtr chain;
};
int16_t LaunchCapturing(text::TextView command, bool throughInterpreter, LaunchProgress progress,
                        const CapturedOutput* output);

// 0, or the DOS error code of the last execution call; left alone by the early returns.
uint16_t DosError();

}  // namespace launcher
