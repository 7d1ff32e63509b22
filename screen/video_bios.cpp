#include "screen/video_bios.h"

#include "platform/pc_facts.h"

namespace screen {

// Out of line: a copy of the register set's set-up at every call costs more than the call.
[[gnu::noinline]] pc::Regs VideoBios(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  pc::Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  pc::Interrupt(pc::VideoBiosVector, regs);
  return regs;
}

}  // namespace screen
