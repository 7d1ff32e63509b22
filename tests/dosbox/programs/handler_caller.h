// Where the interrupt that entered a C++ handler came from, for the DOS test programs: the code
// segment in its IRET frame. It is read from the frame that the handler entries of
// platform/dos/interrupts.S build: above the Regs that the handler gets lie the entry's number
// (2 bytes), the caller's ESP (4) and SS (2); at the caller's SS:SP lie its nine registers, the
// entry stub's return and then the IRET frame (IP, CS, flags).
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace dos_test {

inline uint16_t CallerCodeSegment(const pc::Regs& regs) {
  constexpr uint16_t CallerSpOffset = sizeof(pc::Regs) + 2;
  constexpr uint16_t CallerSsOffset = sizeof(pc::Regs) + 6;
  constexpr uint16_t IretCsOffset = 9 * 2 + 2 + 2;
  static_assert(sizeof(pc::Regs) == 20,
                "the entry's frame holds the Regs as interrupts.S lays them");
  const uint8_t* frame = reinterpret_cast<const uint8_t*>(&regs);
  uint16_t sp = uint16_t(frame[CallerSpOffset] | frame[CallerSpOffset + 1] << 8);
  uint16_t ss = uint16_t(frame[CallerSsOffset] | frame[CallerSsOffset + 1] << 8);
  return pc::PeekWord(pc::MakeFar(ss, uint16_t(sp + IretCsOffset)));
}

}  // namespace dos_test
