// INT 21h 4Ah (ES the block, BX paragraphs -> carry on refusal, BX the largest size possible)
// resizes the program's block. A file of its own, since both Launch and the resident part
// resize it: on MS-DOS each links it, and the rest of the program links none of the resident
// part's code with it.
#include <cstdint>

#include "launcher/child_launcher.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace launcher {

bool ResizeProgramBlock(uint16_t& paragraphs) {
  pc::Regs regs;
  regs.ax = 0x4A00;
  regs.es = pc::ProgramSegment();
  regs.bx = paragraphs;
  pc::Interrupt(pc::DosServicesVector, regs);
  paragraphs = regs.bx;
  return !regs.Carry();
}

}  // namespace launcher
