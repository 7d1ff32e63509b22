// INT 21h 06h with DL = FFh, direct console input: ZF set and AL = 00h when no key waits, else
// ZF clear and AL the key's character, taken from the keyboard. An extended key gives AL = 00h
// and its scan code at the next call, as DOS hands it out. The console is the BIOS keyboard,
// read through INT 16h as DOS's console driver reads it; there is no Ctrl+C check.
//
// The console output of 02h, 06h, 09h and 40h is not emulated: the only programs that write are
// children, and the shell's hook answers their output while they run. Its hook passes 06h
// input on, so a child's input request reaches this.
#include "platform/emulated/dos.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint8_t InputRequest = 0xFF;

pc::Regs CallKeyboard(Machine& machine, uint16_t ax) {
  pc::Regs regs = {.ax = ax};
  machine.Interrupt(pc::KeyboardBiosVector, regs);
  return regs;
}

void Answer(pc::Regs& regs, bool ready, uint8_t character) {
  regs.SetAL(character);
  regs.flags = ready ? uint16_t(regs.flags & ~pc::ZeroFlag) : uint16_t(regs.flags | pc::ZeroFlag);
}

}  // namespace

void DosDirectConsole(Machine& machine, pc::Regs& regs) {
  if (regs.DL() != InputRequest) DosNotEmulated(regs, SubFunction{"DL", regs.DL()});
  std::optional<uint8_t>& pending = machine.dos().pendingScanCode;
  if (pending) {
    Answer(regs, true, *pending);
    pending.reset();
    return;
  }
  if (CallKeyboard(machine, 0x0100).flags & pc::ZeroFlag) return Answer(regs, false, 0);
  pc::Regs key = CallKeyboard(machine, 0x0000);
  if (key.AL() == 0) pending = key.AH();
  Answer(regs, true, key.AL());
}

}  // namespace emulated
