// The reader's wait polls, with no pause while nothing happens: in every pass the wait hook, and
// with the mouse in use the tick count, the driver's button state and all six press and release
// counters, which are emptied every pass so that only what happens during the double-click wait
// is counted. A press counted since the last pass is a mouse event even when the button is up
// again: a tap shorter than one pass would be lost to the button state alone. The only pauses
// are the double-click wait and the 20 ms between the codes of a held button.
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

constexpr uint16_t ButtonsCounted = 3;
constexpr uint16_t TwoButtons = 2;
// Bits by button number: 0 left, 1 right, 2 middle.
constexpr uint8_t LeftBit = 0x01;
constexpr uint8_t RightBit = 0x02;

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
constexpr int32_t TicksWithin(uint16_t limitMs) {
  return int32_t(uint32_t(limitMs) * 91 / 5000);
}

struct DoubleClickWait {
  uint16_t ms;
  int32_t heldTicks;  // a press no more ticks than this after the last event is the same one
};

constexpr DoubleClickWait MakeWait(uint16_t ms) {
  return {ms, TicksWithin(uint16_t(ms + HeldSlackMs))};
}

// By SlowDoubleClick: the bound in ticks as a constant, not worked out in every pass.
constexpr DoubleClickWait DoubleClickWaits[2] = {MakeWait(DoubleClickMs),
                                                 MakeWait(SlowDoubleClickMs)};

// The BIOS count runs from 0 up to a day's 1,573,040 ticks, so now - bound cannot overflow
// whatever the last button tick holds. A count from before midnight is larger than one after
// it: the difference is negative.
bool LaterBy(int32_t now, int32_t since, int32_t bound) {
  return now - bound > since;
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
  bool slowDoubleClick = SlowDoubleClick;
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
      if (MouseMode != MouseIgnored) mouseEvent = PollMouse(slowDoubleClick, code, column, row);
    } while (!mouseEvent && !KeystrokeWaiting());
    if (!mouseEvent) code = ReadKeyCode();
  }
  if (CodeFilter) CodeFilter(code);
  lastCode_ = code;
  lastColumn_ = column;
  lastRow_ = row;
  if (ClickOn) KeyClick();
}

bool KeyboardInput::PollMouse(bool slowDoubleClick, KeyCode& code, uint8_t& column, uint8_t& row) {
  const DoubleClickWait& wait = DoubleClickWaits[slowDoubleClick];
  MouseInput& mouse = MainMouse.Get();
  int32_t tick = TickCount();
  code = 0;
  bool left = false, middle = false, right = false;
  mouse.Status(left, middle, right, column, row);
  // Held now, or pressed since the last pass.
  uint8_t buttons = uint8_t(PressedButtons() | left | right << 1 | middle << 2);
  bool buttonEvent = buttons != 0;
  if (buttonEvent) {
    if (LaterBy(tick, LastButtonTick, wait.heldTicks)) {
      // A new press: what the buttons do during the wait makes the code. The releases of a
      // tap over before this pass are still in the counters, so they count too.
      runtime::Delay(wait.ms);
      code = ReleasedCode();
    } else {
      // The same press still held, or one straight after it.
      runtime::Delay(HeldRepeatMs);
    }
    LastButtonTick = tick;
    if (code == 0)
      code = buttons & LeftBit ? MouseLeft : buttons & RightBit ? MouseRight : MouseMiddle;
    // The presses of the wait belong to this event, not to the next pass.
    PressedButtons();
  }
  uint8_t unusedColumn = 0, unusedRow = 0;
  for (uint16_t button = 0; button < ButtonsCounted; ++button)
    mouse.ReleaseInfo(button, unusedColumn, unusedRow);
  return buttonEvent;
}

// The buttons pressed since the last call, as bits of ReleaseCodes; their counters emptied.
uint8_t KeyboardInput::PressedButtons() {
  MouseInput& mouse = MainMouse.Get();
  uint8_t unusedColumn = 0, unusedRow = 0;
  uint8_t pressed = 0;
  for (uint16_t button = 0; button < ButtonsCounted; ++button) {
    if (mouse.PressInfo(button, unusedColumn, unusedRow) > 0) pressed |= uint8_t(1 << button);
  }
  return pressed;
}

// Buttons 0, 1, 2 are left, right, middle, in the order of the double-click codes and of the
// bits of ReleaseCodes; the first button released twice wins.
KeyCode KeyboardInput::ReleasedCode() {
  MouseInput& mouse = MainMouse.Get();
  uint8_t unusedColumn = 0, unusedRow = 0;
  uint16_t buttons = MouseButtons > TwoButtons ? ButtonsCounted : TwoButtons;
  KeyCode doubleClick = 0;
  uint8_t released = 0;
  for (uint16_t button = 0; button < buttons; ++button) {
    uint8_t count = mouse.ReleaseInfo(button, unusedColumn, unusedRow);
    if (count > 0) released |= uint8_t(1 << button);
    if (count > 1 && doubleClick == 0) doubleClick = KeyCode(MouseLeftDouble + button);
  }
  return doubleClick != 0 ? doubleClick : ReleaseCodes[released];
}

KeyCode KeyboardInput::ReadKeyCode() {
  // Straight from the BIOS, not through the run-time's console input: the second code of an
  // extended key that the console input has half read (an About box ended by F1) stays there
  // for its next reader. Ctrl+Break still ends the program through the run-time, with "^C" and
  // exit code 255.
  uint16_t key = runtime::ReadKeystroke();
  uint8_t character = uint8_t(key);
  if (character != 0) return character;
  KeyCode code = ExtendedKey(uint8_t(key >> 8));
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

// Not InputWaiting: the second code of an extended key that the run-time's console input has
// half read (an About box ended by F1) is no keystroke for this reader, which would otherwise
// stop polling the mouse and block in the BIOS until another key came.
bool KeyboardInput::KeystrokeWaiting() {
  return pendingHead_ != pendingTail_ || runtime::KeystrokeWaiting();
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
