#include "launcher/output_hook.h"

#include <cstdint>

#include "launcher/console_window.h"
#include "platform/pc.h"

namespace launcher {

pc::FarPtr ChainVector;

namespace {

constexpr uint8_t InputRequest = 0xFF;
constexpr uint8_t StringEnd = '$';
constexpr uint16_t StandardOutput = 1;
constexpr uint16_t StandardError = 2;
constexpr uint16_t LastOffset = 0xFFFF;

void PutString(pc::FarPtr at) {
  for (;; at.offset++) {
    uint8_t c = pc::PeekByte(at);
    if (c == StringEnd) return;
    PutConsoleChar(c);
    if (at.offset == LastOffset) return;
  }
}

// The offset wraps inside the segment, as DOS's own reads of the buffer would.
void PutBytes(pc::FarPtr at, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i)
    PutConsoleChar(pc::PeekByte(at + i));
}

bool Handled(pc::Regs& regs) {
  switch (regs.AH()) {
    case 0x02:
      PutConsoleChar(regs.DL());
      return true;
    case 0x06:
      if (regs.DL() == InputRequest) return false;
      PutConsoleChar(regs.DL());
      return true;
    case 0x09:
      PutString(pc::MakeFar(regs.ds, regs.dx));
      return true;
    case 0x40:
      if (regs.bx != StandardOutput && regs.bx != StandardError) return false;
      PutBytes(pc::MakeFar(regs.ds, regs.dx), regs.cx);
      regs.ax = regs.cx;
      return true;
    default:
      return false;
  }
}

}  // namespace

bool OutputHook(pc::Regs& regs) {
  if (!Handled(regs)) return false;
  regs.SetCarry(false);
  regs.flags |= pc::InterruptFlag;
  return true;
}

pc::FarPtr BindOutputHook() {
  return pc::BindHandlerEntry(OutputHookEntry, OutputHook, ChainVector);
}

}  // namespace launcher
