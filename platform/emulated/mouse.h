// The mouse driver of INT 33h, functions 00h to 06h, at the level of its register contracts.
// Positions are in the driver's pixels of the 640 x 200 text grid, 8 per cell both ways.
// A test moves the pointer and presses and releases buttons; the driver keeps the button
// state, the press and release counters with the position of the last of each, and its own
// show counter (-1 hidden after reset, 0 shown).
//
// With the profile's mousePointerDrawn, the driver draws its text pointer as a real one does:
// while shown, the cell under it is kept and replaced by (cell AND 77FFh) XOR 7700h (the screen
// and cursor masks of a reset driver: the colours inverted, blink and intensity cleared), and
// put back as kept when the pointer hides or moves, whatever the program wrote there meanwhile.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace emulated {

class Machine;

// The last cell of the largest text display, 80 x 50: the driver's range reaches no further.
constexpr uint8_t MaxMouseColumn = 80;
constexpr uint8_t MaxMouseRow = 50;

enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };

class Mouse {
 public:
  explicit Mouse(Machine& machine);

  void MoveTo(uint16_t x, uint16_t y);
  void MoveToCell(uint8_t column, uint8_t row);  // 1-based; to the cell's first pixel
  void Press(MouseButton button);
  void Release(MouseButton button);

  uint16_t X() const { return x_; }
  uint16_t Y() const { return y_; }
  bool IsDown(MouseButton button) const;
  bool PointerShown() const { return showCounter_ >= 0; }
  // Whether the pointer is drawn into video memory now: the cell's linear address and the cell
  // it keeps, the program's, to put back.
  bool DrawnAt(uint32_t& linear, uint16_t& keptCell) const;
  int ResetCount() const { return resets_; }

  void Service(pc::Regs& regs);  // INT 33h

  // The pointer's masks, as a reset driver sets them.
  static constexpr uint16_t ScreenMask = 0x77FF;
  static constexpr uint16_t CursorMask = 0x7700;

 private:
  // The drawn pointer: put into video memory at the position while shown, and taken out.
  void DrawPointer();
  void ErasePointer();

  struct Counter {
    uint16_t count = 0;
    uint16_t x = 0;
    uint16_t y = 0;
  };

  Machine& machine_;
  uint16_t x_ = 320;
  uint16_t y_ = 100;
  uint8_t buttons_ = 0;  // bit 0 left, bit 1 right, bit 2 middle
  int showCounter_ = -1;
  int resets_ = 0;
  bool pointerDrawn_ = false;
  uint32_t drawnAt_ = 0;  // the linear address of the cell under the drawn pointer
  uint16_t cellUnder_ = 0;
  Counter presses_[3];
  Counter releases_[3];
};

}  // namespace emulated
