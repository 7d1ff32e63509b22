// The BIOS keyboard: the 16-key buffer of the BIOS data area, the shift flags at 0040:0017, and
// the services of INT 16h functions 00h and 01h. Keys are put in by a test, kelvorin-sim or the
// terminal; when the program polls an empty buffer, the feeder (if any) is asked for more input.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/pc.h"

namespace emulated {

class Machine;

class Keyboard {
 public:
  explicit Keyboard(Machine& machine);

  // Puts a keystroke into the BIOS buffer as the keyboard interrupt would; false when it is full.
  bool Push(uint8_t character, uint8_t scanCode);
  bool IsEmpty() const;
  void Flush();
  void SetShiftFlags(uint8_t flags);
  uint8_t ShiftFlags() const;
  // Ctrl+Break as the BIOS handles it: the buffer is emptied, a 0000h keystroke put in, and
  // INT 1Bh raised through the interrupt table.
  void PressCtrlBreak();

  // Called when the program asks for a key while the buffer is empty. It may push keys, move the
  // mouse or the clock. It answers false when no more input will ever come: the run then ends
  // with no exit code (Machine::Run's `ended` false).
  using Feeder = std::function<bool()>;
  void SetFeeder(Feeder feeder) { feeder_ = std::move(feeder); }

  void Service(pc::Regs& regs);  // INT 16h

 private:
  void AskFeeder();

  Machine& machine_;
  Feeder feeder_;
};

}  // namespace emulated
