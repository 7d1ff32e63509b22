// INT 16h:
//   00h, 10h  wait for a keystroke and take it: AH scan code, AL character
//   01h, 11h  look at the next keystroke: ZF set when none waits, else clear with AX the key
// No other function is emulated.
// The buffer holds words in the BIOS data area between 0040:001E and 0040:003E; head and tail are
// offsets from 0040:0000, and one slot stays free so that head = tail means empty.
#include "platform/emulated/keyboard.h"

#include "platform/emulated/machine.h"
#include "platform/emulated/program_end.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

uint16_t NextSlot(uint16_t offset) {
  offset = uint16_t(offset + 2);
  return offset == pc::BiosKeyBufferEnd ? pc::BiosKeyBuffer : offset;
}

}  // namespace

Keyboard::Keyboard(Machine& machine) : machine_(machine) {}

bool Keyboard::Push(uint8_t character, uint8_t scanCode) {
  Memory& memory = machine_.memory();
  uint16_t tail = memory.BiosWord(pc::BiosKeyBufferTail);
  uint16_t next = NextSlot(tail);
  if (next == memory.BiosWord(pc::BiosKeyBufferHead)) return false;
  memory.SetBiosWord(tail, uint16_t(scanCode << 8 | character));
  memory.SetBiosWord(pc::BiosKeyBufferTail, next);
  return true;
}

bool Keyboard::IsEmpty() const {
  const Memory& memory = machine_.memory();
  return memory.BiosWord(pc::BiosKeyBufferHead) == memory.BiosWord(pc::BiosKeyBufferTail);
}

void Keyboard::Flush() {
  Memory& memory = machine_.memory();
  memory.SetBiosWord(pc::BiosKeyBufferHead, memory.BiosWord(pc::BiosKeyBufferTail));
}

void Keyboard::SetShiftFlags(uint8_t flags) {
  machine_.memory().SetBios(pc::BiosShiftFlags, flags);
}

uint8_t Keyboard::ShiftFlags() const {
  return machine_.memory().Bios(pc::BiosShiftFlags);
}

void Keyboard::PressCtrlBreak() {
  Flush();
  Push(0, 0);
  pc::Regs regs;
  machine_.Interrupt(pc::CtrlBreakVector, regs);
}

void Keyboard::AskFeeder() {
  if (!feeder_ || !feeder_()) throw InputExhausted{};
}

void Keyboard::Service(pc::Regs& regs) {
  Memory& memory = machine_.memory();
  switch (regs.AH()) {
    case 0x00:
    case 0x10: {
      while (IsEmpty())
        AskFeeder();
      uint16_t head = memory.BiosWord(pc::BiosKeyBufferHead);
      regs.ax = memory.BiosWord(head);
      memory.SetBiosWord(pc::BiosKeyBufferHead, NextSlot(head));
      break;
    }
    case 0x01:
    case 0x11:
      // A program that polls gives the feeder its chance too; without one it just finds none.
      if (IsEmpty() && feeder_) AskFeeder();
      if (IsEmpty()) {
        regs.flags |= pc::ZeroFlag;
      } else {
        regs.flags &= uint16_t(~pc::ZeroFlag);
        regs.ax = memory.BiosWord(memory.BiosWord(pc::BiosKeyBufferHead));
      }
      break;
    default:
      throw UnemulatedCall(pc::KeyboardBiosVector, regs);
  }
}

}  // namespace emulated
