// The part of the seam that the resident part has of its own: it is linked apart from the rest
// of the program and finds what it needs from where it lies, just after the PSP.
#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace pc {

uint16_t ProgramSegment() {
  uint16_t segment;
  asm("movw %%cs, %0" : "=r"(segment));
  return uint16_t(segment - PspParagraphs);
}

}  // namespace pc
