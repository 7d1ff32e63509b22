#include "platform/emulated/dos.h"

#include "platform/emulated/machine.h"
#include "platform/emulated/rom.h"

namespace emulated {

namespace {

struct DosFunction {
  uint8_t number = 0;
  ServiceRoutine routine = nullptr;
};

constexpr DosFunction DosFunctions[] = {
    {0x25, &DosSetVector},
    {0x2B, &DosSetDate},
    {0x35, &DosGetVector},
    {0x4C, &DosTerminate},
};

}  // namespace

void DosService(Machine& machine, pc::Regs& regs) {
  for (const DosFunction& function : DosFunctions) {
    if (function.number == regs.AH()) {
      function.routine(machine, regs);
      return;
    }
  }
}

}  // namespace emulated
