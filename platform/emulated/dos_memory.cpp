// INT 21h, DOS's memory functions, on the chain of memory control blocks (mcb_chain.h):
//   48h  allocate BX paragraphs for the current process -> AX the block's segment;
//        on failure AX = 8 and BX the largest block free
//   49h  free the block at ES
//   4Ah  resize the block at ES to BX paragraphs; on failure AX = 8 with BX the largest size
//        possible for it
// A failure sets the carry with AX = 7 when the chain is damaged, 9 when ES is not a block.
#include "platform/emulated/dos.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/mcb_chain.h"

namespace emulated {

namespace {

void Answer(pc::Regs& regs, const McbAnswer& answer) {
  SetDosResult(regs, answer.error);
  if (answer.error == DosError::InsufficientMemory) regs.bx = answer.paragraphs;
}

}  // namespace

void DosAllocate(Machine& machine, pc::Regs& regs) {
  McbAnswer answer = McbChain(machine.memory()).Allocate(regs.bx, machine.dos().currentPsp);
  Answer(regs, answer);
  if (answer.error == DosError::None) regs.ax = answer.segment;
}

void DosFree(Machine& machine, pc::Regs& regs) {
  SetDosResult(regs, McbChain(machine.memory()).Free(regs.es));
}

void DosResize(Machine& machine, pc::Regs& regs) {
  Answer(regs, McbChain(machine.memory()).Resize(regs.es, regs.bx));
}

}  // namespace emulated
