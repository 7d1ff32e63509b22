// INT 33h, functions 00h to 06h:
//   00h  reset: AX FFFFh, BX buttons; pointer hidden (show counter -1), counters cleared, pointer
//        at the centre of the screen
//   01h  show (the counter goes up, to 0 at most)   02h  hide (the counter goes down)
//        the drawn pointer goes in at 0 and out below it
//   03h  BX buttons down (bit 0 left, 1 right, 2 middle), CX, DX position
//   04h  set position CX, DX (signed), kept on the screen
//   05h  for button BX: AX buttons down, BX presses since the last call (then cleared), CX, DX
//        position of the last press
//   06h  the same for releases
// No other function is emulated.
#include "platform/emulated/mouse.h"

#include "platform/emulated/machine.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint16_t PixelsPerCell = 8;
constexpr uint16_t DriverInstalled = 0xFFFF;

uint16_t ButtonsOf(MouseDriver driver) {
  return driver == MouseDriver::ThreeButtons ? 3 : 2;
}

// The driver takes coordinates as signed: a negative one stops at the screen's first pixel.
uint16_t Clamp(uint16_t value, uint16_t limit) {
  if (int16_t(value) < 0) return 0;
  return value < limit ? value : uint16_t(limit - 1);
}

}  // namespace

Mouse::Mouse(Machine& machine) : machine_(machine) {}

void Mouse::MoveTo(uint16_t x, uint16_t y) {
  ErasePointer();
  x_ = Clamp(x, uint16_t(machine_.Columns() * PixelsPerCell));
  y_ = Clamp(y, uint16_t(machine_.Rows() * PixelsPerCell));
  DrawPointer();
}

void Mouse::DrawPointer() {
  if (!machine_.profile().mousePointerDrawn || pointerDrawn_ || !PointerShown()) return;
  uint16_t cell = uint16_t((y_ / PixelsPerCell) * machine_.Columns() + x_ / PixelsPerCell);
  drawnAt_ = pc::Linear(machine_.VideoBase() + uint16_t(cell * 2));
  Memory& memory = machine_.memory();
  cellUnder_ = memory.Word(drawnAt_);
  memory.SetWord(drawnAt_, uint16_t((cellUnder_ & ScreenMask) ^ CursorMask));
  pointerDrawn_ = true;
}

bool Mouse::DrawnAt(uint32_t& linear, uint16_t& keptCell) const {
  linear = drawnAt_;
  keptCell = cellUnder_;
  return pointerDrawn_;
}

void Mouse::ErasePointer() {
  if (!pointerDrawn_) return;
  machine_.memory().SetWord(drawnAt_, cellUnder_);
  pointerDrawn_ = false;
}

void Mouse::MoveToCell(uint8_t column, uint8_t row) {
  MoveTo(uint16_t((column - 1) * PixelsPerCell), uint16_t((row - 1) * PixelsPerCell));
}

void Mouse::Press(MouseButton button) {
  uint8_t bit = uint8_t(1u << uint8_t(button));
  if (buttons_ & bit) return;
  buttons_ |= bit;
  presses_[uint8_t(button)] = {uint16_t(presses_[uint8_t(button)].count + 1), x_, y_};
}

void Mouse::Release(MouseButton button) {
  uint8_t bit = uint8_t(1u << uint8_t(button));
  if (!(buttons_ & bit)) return;
  buttons_ &= uint8_t(~bit);
  releases_[uint8_t(button)] = {uint16_t(releases_[uint8_t(button)].count + 1), x_, y_};
}

bool Mouse::IsDown(MouseButton button) const {
  return (buttons_ & (1u << uint8_t(button))) != 0;
}

void Mouse::Service(pc::Regs& regs) {
  switch (regs.ax) {
    case 0x00: {
      const Profile& profile = machine_.profile();
      regs.ax = DriverInstalled;
      regs.bx = profile.mouseResetButtons.value_or(ButtonsOf(profile.mouse));
      ErasePointer();
      showCounter_ = -1;
      for (Counter& counter : presses_)
        counter = {};
      for (Counter& counter : releases_)
        counter = {};
      MoveTo(uint16_t(machine_.Columns() * PixelsPerCell / 2),
             uint16_t(machine_.Rows() * PixelsPerCell / 2));
      ++resets_;
      break;
    }
    case 0x01:
      if (showCounter_ < 0) ++showCounter_;
      DrawPointer();
      break;
    case 0x02:
      ErasePointer();
      --showCounter_;
      break;
    case 0x03:
      regs.bx = buttons_;
      regs.cx = x_;
      regs.dx = y_;
      break;
    case 0x04:
      MoveTo(regs.cx, regs.dx);
      break;
    case 0x05:
    case 0x06: {
      Counter* counters = regs.ax == 0x05 ? presses_ : releases_;
      uint16_t button = regs.bx;
      regs.ax = buttons_;
      if (button >= 3) {
        regs.bx = 0;
        break;
      }
      regs.bx = counters[button].count;
      regs.cx = counters[button].x;
      regs.dx = counters[button].y;
      counters[button].count = 0;
      break;
    }
    default:
      throw UnemulatedCall(pc::MouseDriverVector, regs);
  }
}

}  // namespace emulated
