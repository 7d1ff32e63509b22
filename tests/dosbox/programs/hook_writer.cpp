// WRITER.EXE: the child of HOOK21.EXE. It writes through each DOS output function and ends with
// exit code 7: "A" by 02h, "B" by 06h, "CD" by 09h, "EF" by 40h on handle 1, "GH" by 40h on
// handle 2.
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace {

void Call(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx) {
  pc::Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  regs.ds = pc::FarAddressOf(&regs).segment;
  pc::Interrupt(pc::DosServicesVector, regs);
}

uint16_t OffsetOf(const char* s) {
  return pc::FarAddressOf(s).offset;
}

}  // namespace

int main() {
  static const char dollarText[] = "CD$";
  static const char handleOne[] = "EF";
  static const char handleTwo[] = "GH";
  Call(0x0200, 0, 0, 'A');
  Call(0x0600, 0, 0, 'B');
  Call(0x0900, 0, 0, OffsetOf(dollarText));
  Call(0x4000, 1, 2, OffsetOf(handleOne));
  Call(0x4000, 2, 2, OffsetOf(handleTwo));
  Call(0x4C07, 0, 0, 0);
  return 0;
}
