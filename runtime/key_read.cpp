// Key input through the keyboard BIOS (INT 16h 00h and 01h). On Ctrl+Break the BIOS empties its
// buffer, puts a 0000h keystroke in and raises INT 1Bh; the run-time's handler only notes it, and
// the next read ends the program. DOS's own Ctrl+C check (INT 23h) is answered with nothing done,
// so Ctrl+C reaches the program as the key 3 and DOS never ends the program behind the run-time's
// back.
#include "runtime/key_read.h"

#include <cstdint>

#include "platform/bios_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/console.h"
#include "runtime/termination.h"
#include "runtime/vectors.h"
#include "text/cp866_literal.h"

namespace runtime {

namespace {

constexpr uint8_t BreakExitCode = 255;

using text::operator""_cp866;

struct KeyReadState {
  bool breakNoted = false;
  bool scanCodePending = false;
  uint8_t pendingScanCode = 0;
};

KeyReadState keys;

bool BreakHandler(pc::Regs&) {
  keys.breakNoted = true;
  return true;
}

bool CtrlCHandler(pc::Regs&) {
  return true;
}

}  // namespace

void StartKeyRead() {
  keys = KeyReadState{};
  SetVector(pc::CtrlBreakVector, pc::BindHandlerEntry(BreakHandlerEntry, BreakHandler,
                                                      SavedVectorOf(pc::CtrlBreakVector)));
  SetVector(pc::CtrlCVector,
            pc::BindHandlerEntry(CtrlCHandlerEntry, CtrlCHandler, SavedVectorOf(pc::CtrlCVector)));
}

void CheckBreak() {
  if (!keys.breakNoted) return;
  keys.breakNoted = false;
  // Emptied in place rather than read out: a poll for what is left would look like a program
  // waiting for more keys to whatever feeds the keyboard.
  pc::PokeWord(pc::BiosDataArea + pc::BiosKeyBufferHead,
               pc::PeekWord(pc::BiosDataArea + pc::BiosKeyBufferTail));
  console::WriteLine("^C"_cp866);
  Terminate(BreakExitCode);
}

uint8_t ReadKey() {
  CheckBreak();
  if (keys.scanCodePending) {
    keys.scanCodePending = false;
    return keys.pendingScanCode;
  }
  uint16_t key = ReadKeystroke();
  uint8_t character = uint8_t(key);
  if (character == 0) {
    keys.scanCodePending = true;
    keys.pendingScanCode = uint8_t(key >> 8);
  }
  return character;
}

uint16_t ReadKeystroke() {
  CheckBreak();
  uint16_t key = bios::ReadKey();
  CheckBreak();
  return key;
}

bool KeyPressed() {
  return keys.scanCodePending || bios::KeyWaiting();
}

bool KeystrokeWaiting() {
  return bios::KeyWaiting();
}

bool BreakPending() {
  return keys.breakNoted;
}

}  // namespace runtime
