// What start-up found and the rest of the program reads through the seam: the PSP and the heap.
#include <cstdint>

#include "platform/pc.h"

extern "C" {
extern char __heap_start[];
// Set by startup.S.
uint16_t kv_psp_segment;
uint16_t kv_heap_end;
}

namespace pc {

uint16_t ProgramSegment() {
  return kv_psp_segment;
}

MemoryRegion HeapMemory() {
  return {reinterpret_cast<uint8_t*>(__heap_start), reinterpret_cast<uint8_t*>(kv_heap_end)};
}

}  // namespace pc
