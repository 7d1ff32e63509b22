/*
 * Sets interrupt vector AL from DS:DX and reads it into ES:BX, directly in the machine's memory,
 * with no error result.
 */
#include "platform/emulated/dos.h"
#include "platform/emulated/machine.h"

namespace emulated {

void DosSetVector(Machine& machine, pc::Regs& regs) {
  machine.memory().SetVector(regs.AL(), pc::MakeFar(regs.ds, regs.dx));
}

void DosGetVector(Machine& machine, pc::Regs& regs) {
  pc::FarPtr vector = machine.memory().Vector(regs.AL());
  regs.es = vector.segment;
  regs.bx = vector.offset;
}

}  // namespace emulated
