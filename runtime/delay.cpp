// The AT BIOS wait, INT 15h 86h: CX:DX microseconds. 65535 ms is 65,535,000 us, which fits.
#include "runtime/delay.h"

#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace runtime {

namespace {

constexpr uint32_t MicrosecondsPerMs = 1000;

}  // namespace

void Delay(uint16_t ms) {
  uint32_t microseconds = uint32_t(ms) * MicrosecondsPerMs;
  pc::Regs regs;
  regs.ax = 0x8600;
  regs.cx = uint16_t(microseconds >> 16);
  regs.dx = uint16_t(microseconds);
  pc::Interrupt(pc::SystemServicesVector, regs);
}

}  // namespace runtime
