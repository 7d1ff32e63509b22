// Resizing the program's memory block, which both sides do: Launch shrinks it before a run and
// grows it after, the resident part shrinks it to itself and back around the swap. A file of its
// own, so that on MS-DOS each side links its own copy and neither links the other's code with it.
#pragma once

#include <cstdint>

namespace launcher {

// INT 21h 4Ah on the program's block; `paragraphs` gets the BX that DOS returns, which on a
// refusal is the largest size possible.
bool ResizeProgramBlock(uint16_t& paragraphs);

}  // namespace launcher
