// INT 33h, by function number in AX:
//   0 reset: AX <> 0 when installed, BX buttons     4 set position CX, DX
//   1 show pointer                                  5 press info of button BX:  BX count, CX, DX
//   2 hide pointer                                  6 release info of button BX: BX count, CX, DX
//   3 buttons in BX (bit 0 left, 1 right, 2 middle), position CX, DX
#include "input/mouse_input.h"

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace input {

runtime::StaticObject<MouseInput> MainMouse;

namespace {

constexpr uint16_t ResetDriver = 0;
constexpr uint16_t ShowPointer = 1;
constexpr uint16_t HidePointer = 2;
constexpr uint16_t GetStatus = 3;
constexpr uint16_t SetPosition = 4;
constexpr uint16_t GetPressInfo = 5;
constexpr uint16_t GetReleaseInfo = 6;

constexpr uint16_t PixelsPerCell = 8;

// One driver call: function in AX, the arguments in BX, CX, DX; the registers as it answered.
// Kept out of line: every function of the driver is called through it, and a copy of the
// register set's set-up at each of them costs more than the call.
[[gnu::noinline]] pc::Regs CallDriver(uint8_t vector, uint16_t function, uint16_t bx = 0,
                                      uint16_t cx = 0, uint16_t dx = 0) {
  pc::Regs regs;
  regs.ax = function;
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  pc::Interrupt(vector, regs);
  return regs;
}

constexpr uint8_t CellOf(uint16_t pixel) {
  return uint8_t(pixel / PixelsPerCell + 1);
}
// The last pixel of the cell, which converts back to the same cell.
constexpr uint16_t PixelOf(uint8_t cell) {
  return uint16_t(cell * PixelsPerCell - 1);
}

}  // namespace

MouseInput::MouseInput() {
  Detect();
  pointerShown_ = false;
  if (driverPresent_) {
    driverInterrupt_ = pc::MouseDriverVector;
    Reset();
  }
}

void MouseInput::Detect() {
  buttonCount_ = 0;
  pc::FarPtr handler = {pc::PeekWord(pc::MouseDriverVectorAddress),
                        pc::PeekWord(pc::MouseDriverVectorAddress + 2)};
  // A null vector or one at a bare IRET is what DOS leaves when no driver was ever loaded.
  if (handler.IsNull() || pc::PeekByte(handler) == pc::IretOpcode) {
    driverPresent_ = false;
    return;
  }
  driverPresent_ = CallDriver(pc::MouseDriverVector, ResetDriver).ax != 0;
}

void MouseInput::Reset() {
  if (!driverPresent_) return;
  buttonCount_ = CallDriver(driverInterrupt_, ResetDriver).BL();
  pointerShown_ = false;  // the driver hides the pointer on reset
}

void MouseInput::Show() {
  ShowPointerAs(true);
}

void MouseInput::Hide() {
  ShowPointerAs(false);
}

// Only a change goes to the driver, so that its show counter never passes one.
void MouseInput::ShowPointerAs(bool shown) {
  if (!driverPresent_ || pointerShown_ == shown) return;
  CallDriver(driverInterrupt_, shown ? ShowPointer : HidePointer);
  pointerShown_ = shown;
}

void MouseInput::MoveTo(uint8_t column, uint8_t row) {
  if (!driverPresent_) return;
  CallDriver(driverInterrupt_, SetPosition, 0, PixelOf(column), PixelOf(row));
}

void MouseInput::Position(uint8_t& column, uint8_t& row) {
  if (!driverPresent_) return;
  pc::Regs regs = CallDriver(driverInterrupt_, GetStatus);
  column = CellOf(regs.cx);
  row = CellOf(regs.dx);
}

void MouseInput::Status(bool& left, bool& middle, bool& right, uint8_t& column, uint8_t& row) {
  if (!driverPresent_) {
    left = middle = right = false;
    column = row = 1;
    return;
  }
  pc::Regs regs = CallDriver(driverInterrupt_, GetStatus);
  left = (regs.bx & 0x01) != 0;
  right = (regs.bx & 0x02) != 0;
  middle = (regs.bx & 0x04) != 0;
  column = CellOf(regs.cx);
  row = CellOf(regs.dx);
}

uint8_t MouseInput::ButtonInfo(uint16_t function, uint16_t button, uint8_t& column, uint8_t& row) {
  if (!driverPresent_) return 0;
  pc::Regs regs = CallDriver(driverInterrupt_, function, button);
  column = CellOf(regs.cx);
  row = CellOf(regs.dx);
  return regs.BL();
}

uint8_t MouseInput::PressInfo(uint16_t button, uint8_t& column, uint8_t& row) {
  return ButtonInfo(GetPressInfo, button, column, row);
}

uint8_t MouseInput::ReleaseInfo(uint16_t button, uint8_t& column, uint8_t& row) {
  return ButtonInfo(GetReleaseInfo, button, column, row);
}

bool MouseInput::InZone(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  if (!driverPresent_ || !pointerShown_) return false;
  uint8_t column = 0;
  uint8_t row = 0;
  Position(column, row);
  return left <= column && column <= right && top <= row && row <= bottom;
}

}  // namespace input
