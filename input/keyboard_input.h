// The one reader of the program's input: the BIOS keyboard and the mouse driver merged into one
// stream of KeyCodes, each with the pointer cell it came with. Controls call ReadNext and then
// look at LastCode together with LastColumn and LastRow.
#pragma once

#include <cstdint>

#include "input/key_code.h"
#include "runtime/static_object.h"

namespace input {

using WaitProc = void (*)();
using CodeFilterProc = void (*)(KeyCode& code);

constexpr uint8_t MouseIgnored = 0;
constexpr uint8_t MouseSteering = 1;  // read as MouseButtonCodes: no pointer steering
constexpr uint8_t MouseButtonCodes = 2;

class KeyboardInput {
 public:
  static constexpr uint8_t PendingSlots = 30;

  KeyboardInput();

  // 1 or 2 with a mouse driver present; anything else, or no driver, ignores the mouse. Mode 1
  // is kept as asked but reads the buttons as mode 2 does: its pointer steering is not offered.
  void SetMouseMode(uint8_t mode);
  // Waits for the next key or mouse event and records its code and the pointer cell.
  void ReadNext();
  KeyCode LastCode() const { return lastCode_; }
  uint8_t LastColumn() const { return lastColumn_; }
  uint8_t LastRow() const { return lastRow_; }

  bool InputWaiting();
  bool AltHeld() const;
  bool CtrlHeld() const;
  bool ShiftHeld() const;
  void KeyClick();

  // The reader's settings; public like the fields of a record.
  uint8_t MouseMode = MouseIgnored;
  bool ClickOn = false;
  uint8_t SteerSlackX = 1;  // no effect: pointer steering is not offered
  uint8_t SteerSlackY = 1;  // no effect: pointer steering is not offered
  bool SlowDoubleClick = false;
  WaitProc WaitHook = nullptr;          // none: nothing to call
  CodeFilterProc CodeFilter = nullptr;  // none: every code as read
  bool EnhancedKeyboard = false;
  uint8_t MouseButtons = 0;

 private:
  // ReadNext hands out queued codes before it asks the devices; the class has no way to queue
  // one, so the tests fill the queue through this.
  friend struct PendingQueueAccess;

  // The mouse's part of a polling pass: true when a button was down or pressed since the last
  // pass, with its code; the pointer cell either way.
  bool PollMouse(bool slowDoubleClick, KeyCode& code, uint8_t& column, uint8_t& row);
  uint8_t PressedButtons();
  // The code of the releases counted during the double-click wait; 0 when none was.
  KeyCode ReleasedCode();
  // A code that ReadKeyCode or the pending queue gives without waiting.
  bool KeystrokeWaiting();
  KeyCode ReadKeyCode();

  // Slots 1..30, as the head and tail count them; head = tail is empty.
  KeyCode pendingCodes_[PendingSlots] = {};
  uint16_t pendingHead_ = 1;
  uint16_t pendingTail_ = 1;
  KeyCode lastCode_ = 0;
  uint8_t lastColumn_ = 0;
  uint8_t lastRow_ = 0;
};

// The tick count of the last mouse button event, for the whole program.
extern int32_t LastButtonTick;

// Constructed by the keyboard and mouse module's start-up, after MainMouse.
// Fixed by the toolkit's design (controls/README.md): a global for the whole run.
extern runtime::StaticObject<KeyboardInput> MainKeyboard;

}  // namespace input
