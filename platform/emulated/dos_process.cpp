// INT 21h, the state of the process that runs:
//   1Ah  set the disk transfer address to DS:DX
//   2Fh  get it -> ES:BX
//   4Ch  end the program with exit code AL
//   4Dh  get the return code of the last child -> AL its exit code, AH 0 (it ended through 4Ch);
//        read once, as DOS clears it after reading
//   62h  get the current PSP -> BX
#include "platform/emulated/dos.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/program_end.h"

namespace emulated {

void DosSetDta(Machine& machine, pc::Regs& regs) {
  machine.dos().dta = pc::MakeFar(regs.ds, regs.dx);
}

void DosGetDta(Machine& machine, pc::Regs& regs) {
  regs.es = machine.dos().dta.segment;
  regs.bx = machine.dos().dta.offset;
}

// The top program's code never sees this return: Machine::Run catches the exit and reports its
// code. A child's exit is caught by the execution call that started it (dos_exec.cpp).
void DosTerminate(Machine&, pc::Regs& regs) {
  throw ProgramExit{regs.AL()};
}

void DosGetReturnCode(Machine& machine, pc::Regs& regs) {
  regs.ax = machine.dos().returnCode;
  machine.dos().returnCode = 0;
}

void DosGetPsp(Machine& machine, pc::Regs& regs) {
  regs.bx = machine.dos().currentPsp;
}

}  // namespace emulated
