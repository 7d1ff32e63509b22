// Service calls for the tests that try a service's register contract itself, with the registers
// written as designated initialisers:
//   pc::Regs out = test_support::Call(pc::VideoBiosVector, {.ax = 0x1130, .bx = 0x0000});
// and the BIOS cursor placed as a program before ours would have left it.
#pragma once

#include <cstdint>

#include "platform/bios_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace test_support {

inline pc::Regs Call(uint8_t vector, pc::Regs regs) {
  pc::Interrupt(vector, regs);
  return regs;
}

// Every register, so that a test can say "nothing changed" in one comparison.
inline bool SameRegs(const pc::Regs& a, const pc::Regs& b) {
  return a.ax == b.ax && a.bx == b.bx && a.cx == b.cx && a.dx == b.dx && a.si == b.si &&
         a.di == b.di && a.bp == b.bp && a.ds == b.ds && a.es == b.es && a.flags == b.flags;
}

// On page 0, 1-based as the screen counts.
inline void SetHardwareCursor(uint8_t column, uint8_t row) {
  bios::SetCursor(uint8_t(column - 1), uint8_t(row - 1));
}

}  // namespace test_support
