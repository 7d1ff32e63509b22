/*
 * Stores wider guest values low byte first, each built on SetByte so that every single byte wraps
 * at 1 MB, and maps host pointers back to linear addresses.
 */
#include "platform/emulated/memory.h"

#include <cstdint>

namespace emulated {

Memory::Memory() : bytes_(Size, 0) {}

void Memory::SetWord(uint32_t linear, uint16_t value) {
  SetByte(linear, uint8_t(value));
  SetByte(linear + 1, uint8_t(value >> 8));
}

void Memory::SetDoubleWord(uint32_t linear, uint32_t value) {
  SetWord(linear, uint16_t(value));
  SetWord(linear + 2, uint16_t(value >> 16));
}

// A vector takes four bytes, offset before segment: vector 21h has its offset at 84h and its
// segment at 86h.
void Memory::SetVector(uint8_t n, pc::FarPtr to) {
  SetWord(n * 4u, to.offset);
  SetWord(n * 4u + 2, to.segment);
}

int64_t Memory::LinearOf(const void* p) const {
  auto address = reinterpret_cast<uintptr_t>(p);
  auto begin = reinterpret_cast<uintptr_t>(bytes_.data());
  if (address < begin || address >= begin + Size) return -1;
  return int64_t(address - begin);
}

}  // namespace emulated
