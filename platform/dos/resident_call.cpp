// The rest of the program's side of the resident part: where it ends, and the far call into it.
// The resident part lies in a segment of its own just after the PSP; its symbols carry the
// prefix kvres_ (platform/dos/CMakeLists.txt).
#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"

extern "C" {
extern char kvres_kv_resident_trampoline[];
extern char kv_resident_paragraphs[];  // dos.ld: the resident part's size in paragraphs
extern uint16_t kv_psp_segment;
}

namespace pc {

uint16_t ResidentParagraphs() {
  return uint16_t(PspParagraphs + uint16_t(reinterpret_cast<uintptr_t>(kv_resident_paragraphs)));
}

// The resident part's kv_resident_main, through its trampoline.
void RunResident(void* request, uint16_t bytes) {
  FarPtr trampoline = MakeFar(uint16_t(kv_psp_segment + PspParagraphs),
                              uint16_t(reinterpret_cast<uintptr_t>(kvres_kv_resident_trampoline)));
  uint32_t source = uint16_t(reinterpret_cast<uintptr_t>(request));
  uint32_t count = bytes;
  asm volatile("lcallw *%2"
               : "+S"(source), "+c"(count)
               : "m"(trampoline)
               : "eax", "ebx", "edx", "edi", "memory", "cc");
}

}  // namespace pc
