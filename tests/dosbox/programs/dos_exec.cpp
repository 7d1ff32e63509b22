// INT 21h 4Ah (ES block, BX paragraphs) to shrink the program's block, 4B00h through the
// launcher's request to run the child, 4Dh (AL its exit code).
#include "tests/dosbox/programs/dos_exec.h"

#include "launcher/exec_request.h"
#include "platform/dos_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace dos_test {

namespace {

void ShrinkToHeapStart() {
  uint16_t psp = pc::ProgramSegment();
  pc::FarPtr heap = pc::FarAddressOf(pc::HeapMemory().begin);
  uint16_t paragraphs = uint16_t(heap.segment - psp + (heap.offset + 15) / 16);
  dos::ResizeBlock(psp, paragraphs);
}

}  // namespace

ExecResult RunProgram(text::TextView path, text::TextView tail) {
  ShrinkToHeapStart();
  // A copy of our environment; our own FCBs stand in for the child's, which none of ours reads.
  uint16_t psp = pc::ProgramSegment();
  // Zeroed at load in the data segment: on the stack it would be copied from a blank image.
  static launcher::ExecRequest request;
  launcher::BuildExecRequest(request, path, tail, 0, pc::MakeFar(psp, pc::PspFirstFcb),
                             pc::MakeFar(psp, pc::PspSecondFcb));
  ExecResult result;
  result.error = launcher::Execute(request);
  if (result.error != 0) return result;
  result.started = true;
  pc::Regs exit;
  exit.ax = 0x4D00;
  pc::Interrupt(pc::DosServicesVector, exit);
  result.exitCode = exit.AL();
  return result;
}

}  // namespace dos_test
