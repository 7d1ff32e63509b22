// One service call with the registers written as designated initialisers, for the tests of the
// emulated PC's services:
//   pc::Regs out = platform_test::Call(0x10, {.ax = 0x1130, .bx = 0x0000});
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace platform_test {

inline pc::Regs Call(uint8_t vector, pc::Regs regs) {
  pc::Interrupt(vector, regs);
  return regs;
}

// Every register, so that a test can say "nothing changed" in one comparison.
inline bool SameRegs(const pc::Regs& a, const pc::Regs& b) {
  return a.ax == b.ax && a.bx == b.bx && a.cx == b.cx && a.dx == b.dx && a.si == b.si &&
         a.di == b.di && a.bp == b.bp && a.ds == b.ds && a.es == b.es && a.flags == b.flags;
}

}  // namespace platform_test
