#include "platform/emulated/dos.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/program_end.h"

namespace emulated {

// The program's code never sees this return: Machine::Run catches the exit and reports its code.
void DosTerminate(Machine&, pc::Regs& regs) {
  throw ProgramExit{regs.AL()};
}

}  // namespace emulated
