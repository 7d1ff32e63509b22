// How deep a program's two stacks went in its run: its start-up paints them with AAh
// (platform/dos/startup.S), and from the bottom of each, the first byte that is no longer AAh
// marks the deepest byte used. Where they lie comes from the program's .EXE header (SS and SP,
// and past the 28 bytes that DOS reads, the bottoms of the entry stack and of the stack:
// platform/dos/dos.ld), and from its PSP: the load segment is the paragraph after it. A resident
// part, which lies first when there is one (the header's CS is then past it), paints its own at
// its first run and says where they lie in its first words (platform/dos/resident.S).
//
// A program's memory keeps its bytes after it ends until someone allocates it, so the scan is made
// by the program that ran it, right after.
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace dos_test {

struct StackUse {
  bool found = false;  // false: the program's header could not be read
  uint16_t stackBytes = 0;
  uint16_t stackUsed = 0;
  uint16_t entryStackBytes = 0;
  uint16_t entryStackUsed = 0;
  // The resident part's, when the program has one and it ran (its header, at the start of the
  // part, says where it lies): its one stack below the request, and the share at its top that
  // the run keeps while the child's calls enter the handler entries below it.
  bool resident = false;
  uint16_t residentStackBytes = 0;
  uint16_t residentStackUsed = 0;
  uint16_t residentRunShareBytes = 0;
  uint16_t residentRunShareUsed = 0;
};

StackUse ScanStacks(text::TextView program, uint16_t programSegment);

}  // namespace dos_test
