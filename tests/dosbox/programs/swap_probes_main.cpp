// SWAPPROB.EXE: the swap probes (swap_probes.h) on the real machine, into XMS.TXT, EMS.TXT and
// FILES.TXT.
#include "platform/pc.h"
#include "runtime/heap.h"
#include "tests/dosbox/programs/swap_probes.h"

int main() {
  runtime::StartHeap(pc::HeapMemory());
  dos_test::ProbeXms();
  dos_test::ProbeEms();
  dos_test::ProbeFiles();
  return 0;
}
