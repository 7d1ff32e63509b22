// INT 11h, the equipment list: AX the word at 0040:0010.
// INT 15h function 86h, the AT BIOS wait: CX:DX microseconds pass on the clock (rounded up to
// whole milliseconds, its resolution), carry clear. No other function of INT 15h is emulated.
#include "platform/emulated/machine.h"
#include "platform/emulated/rom.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint8_t Wait = 0x86;

}  // namespace

void EquipmentService(Machine& machine, pc::Regs& regs) {
  regs.ax = machine.memory().BiosWord(pc::BiosEquipment);
}

void SystemService(Machine& machine, pc::Regs& regs) {
  if (regs.AH() != Wait) throw UnemulatedCall(pc::SystemServicesVector, regs);
  uint32_t us = (uint32_t(regs.cx) << 16) | regs.dx;
  machine.clock().Wait((uint64_t(us) + 999) / 1000);
  regs.SetCarry(false);
}

}  // namespace emulated
