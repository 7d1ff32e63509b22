// pc::FarCall on a real PC, through kv_far_call; apart from seam.cpp, so that a program that
// calls no far routine links neither.
#include <cstdint>

#include "platform/pc.h"

// In EAX and EDX, as seam.cpp declares the other calls of the assembly.
extern "C" [[gnu::regparm(3)]] void kv_far_call(uint32_t entry, pc::Regs* regs);

namespace pc {

void FarCall(FarPtr entry, Regs& regs) {
  kv_far_call(uint32_t(entry.segment) << 16 | entry.offset, &regs);
}

}  // namespace pc
