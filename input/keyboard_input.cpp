// The reader's wait polls, with no pause while nothing happens: in every pass the wait hook, and
// with the mouse in use the tick count, the driver's button state and all six press and release
// counters, which are emptied every pass so that only what happens during the double-click wait
// is counted. The only pauses are that wait and the 20 ms between the codes of a held button.
#include "input/keyboard_input.h"

#include <cstdint>

#include "input/mouse_input.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/delay.h"
#include "runtime/key_read.h"
#include "runtime/tone.h"

namespace input {

runtime::StaticObject<KeyboardInput> MainKeyboard;
int32_t LastButtonTick = 0;

namespace {

constexpr uint16_t LeftButton = 0;
constexpr uint16_t RightButton = 1;
constexpr uint16_t MiddleButton = 2;
constexpr uint16_t ButtonsCounted = 3;

constexpr uint16_t DoubleClickMs = 100;
constexpr uint16_t SlowDoubleClickMs = 350;
constexpr uint16_t HeldSlackMs = 200;  // beyond the double-click wait: still the same press
constexpr uint16_t HeldRepeatMs = 20;

constexpr uint16_t KeyClickHz = 50;
constexpr uint16_t KeyClickMs = 5;

// By the buttons released during the wait: bit 0 left, bit 1 right, bit 2 middle.
constexpr KeyCode ReleaseCodes[8] = {
    0,           MouseLeft,       MouseRight,       MouseLeftRight,
    MouseMiddle, MouseLeftMiddle, MouseRightMiddle, MouseAllButtons};

int32_t TickCount() {
  constexpr pc::FarPtr count = pc::BiosDataArea + pc::BiosTickCount;
  return int32_t(uint32_t(pc::PeekWord(count)) | uint32_t(pc::PeekWord(count + 2)) << 16);
}

// The time since the last button event, ticks * 1000 / 18.2 = ticks * 5000 / 91 ms, is more than
// limitMs exactly when ticks * 5000 > limitMs * 91, that is when ticks > limitMs * 91 div 5000:
// whole ticks against a whole bound, without a fraction or a product that could overflow.
int32_t TicksWithin(uint16_t limitMs) {
  return int32_t(uint32_t(limitMs) * 91 / 5000);
}

// now - since > bound for any two tick counts and a bound of 0 or more, without overflow. A
// count from before midnight is larger than one after it: the difference is negative.
bool LaterBy(int32_t now, int32_t since, int32_t bound) {
  if (now >= 0) return now - bound > since;  // now - bound cannot go below -bound
  if (since >= 0) return false;              // the difference is negative
  return now - since > bound;                // two negatives: their difference fits
}

bool ShiftBits(uint8_t bits) {
  return (pc::PeekByte(pc::BiosDataArea + pc::BiosShiftFlags) & bits) != 0;
}

}  // namespace

KeyboardInput::KeyboardInput() {
  // The program constructs its reader once; a fresh start (a test's new machine) forgets the
  // last button event with it.
  LastButtonTick = 0;
  EnhancedKeyboard = pc::PeekByte(pc::BiosDataArea + pc::BiosKeyboardStatus) != 0;
  SetMouseMode(MouseButtonCodes);
}

void KeyboardInput::SetMouseMode(uint8_t mode) {
  if ((mode == MouseSteering || mode == MouseButtonCodes) && MainMouse->IsPresent()) {
    MouseMode = mode;
    MouseButtons = MainMouse->ButtonCount();
  } else {
    MouseMode = MouseIgnored;
  }
}

void KeyboardInput::ReadNext() {
  uint16_t doubleClickMs = SlowDoubleClick ? SlowDoubleClickMs : DoubleClickMs;
  KeyCode code = 0;
  // Without a mouse query (a pending code, the mouse ignored) the cell stays as it was.
  uint8_t column = lastColumn_;
  uint8_t row = lastRow_;
  if (pendingHead_ != pendingTail_) {
    code = pendingCodes_[pendingHead_ - 1];
    pendingHead_ = pendingHead_ == PendingSlots ? 1 : uint16_t(pendingHead_ + 1);
  } else {
    bool mouseEvent = false;
    // A button down ends the wait before the keyboard is asked: a key waiting as well stays in
    // the BIOS buffer for the next call.
    do {
      if (WaitHook) WaitHook();
      if (MouseMode != MouseIgnored) mouseEvent = PollMouse(doubleClickMs, code, column, row);
    } while (!mouseEvent && !InputWaiting());
    if (!mouseEvent) code = ReadKeyCode();
  }
  if (CodeFilter) CodeFilter(code);
  lastCode_ = code;
  lastColumn_ = column;
  lastRow_ = row;
  if (ClickOn) KeyClick();
}

bool KeyboardInput::PollMouse(uint16_t doubleClickMs, KeyCode& code, uint8_t& column,
                              uint8_t& row) {
  MouseInput& mouse = MainMouse.Get();
  int32_t tick = TickCount();
  code = 0;
  bool left = false, middle = false, right = false;
  mouse.Status(left, middle, right, column, row);
  bool buttonDown = left || middle || right;
  if (buttonDown) {
    if (LaterBy(tick, LastButtonTick, TicksWithin(uint16_t(doubleClickMs + HeldSlackMs)))) {
      // A new press: what the buttons do during the wait makes the code.
      runtime::Delay(doubleClickMs);
      code = ReleasedCode();
    } else {
      // The same press still held, or one straight after it.
      runtime::Delay(HeldRepeatMs);
    }
    LastButtonTick = tick;
    if (code == 0) code = left ? MouseLeft : right ? MouseRight : MouseMiddle;
  }
  uint8_t unusedColumn = 0, unusedRow = 0;
  for (uint16_t button = 0; button < ButtonsCounted; ++button)
    mouse.PressInfo(button, unusedColumn, unusedRow);
  for (uint16_t button = 0; button < ButtonsCounted; ++button)
    mouse.ReleaseInfo(button, unusedColumn, unusedRow);
  return buttonDown;
}

KeyCode KeyboardInput::ReleasedCode() {
  MouseInput& mouse = MainMouse.Get();
  uint8_t unusedColumn = 0, unusedRow = 0;
  uint8_t left = mouse.ReleaseInfo(LeftButton, unusedColumn, unusedRow);
  uint8_t right = mouse.ReleaseInfo(RightButton, unusedColumn, unusedRow);
  uint8_t middle = MouseButtons > 2 ? mouse.ReleaseInfo(MiddleButton, unusedColumn, unusedRow) : 0;
  if (left > 1) return MouseLeftDouble;
  if (right > 1) return MouseRightDouble;
  if (middle > 1) return MouseMiddleDouble;
  return ReleaseCodes[(left > 0) | (right > 0) << 1 | (middle > 0) << 2];
}

KeyCode KeyboardInput::ReadKeyCode() {
  // Straight from the BIOS, not through the run-time's console input: the second code of an
  // extended key that the console input has half read (an About box ended by F1) stays there
  // for its next reader. Ctrl+Break still ends the program through the run-time, with "^C" and
  // exit code 255.
  runtime::CheckBreak();
  pc::Regs key;
  key.ax = 0x0000;
  pc::Interrupt(pc::KeyboardBiosVector, key);
  runtime::CheckBreak();
  if (key.AL() != 0) return key.AL();
  KeyCode code = ExtendedKey(key.AH());
  if (code < FirstKeypadKey || code > LastKeypadKey) return code;
  uint8_t held = pc::PeekByte(pc::BiosDataArea + pc::BiosShiftFlags);
  if (held & pc::AltDown) return KeyCode(code + AltKeypadRaise);
  if (held & (pc::RightShiftDown | pc::LeftShiftDown)) return KeyCode(code + ShiftKeypadRaise);
  if (held & pc::CtrlDown) return KeyCode(code + CtrlKeypadRaise);
  return code;
}

bool KeyboardInput::InputWaiting() {
  return pendingHead_ != pendingTail_ || runtime::KeyPressed();
}

bool KeyboardInput::AltHeld() const {
  return ShiftBits(pc::AltDown);
}

bool KeyboardInput::CtrlHeld() const {
  return ShiftBits(pc::CtrlDown);
}

bool KeyboardInput::ShiftHeld() const {
  return ShiftBits(pc::RightShiftDown | pc::LeftShiftDown);
}

void KeyboardInput::KeyClick() {
  runtime::Tone(KeyClickHz, KeyClickMs);
}

}  // namespace input
