// The program's only access to the mouse driver (INT 33h). It finds out once whether a driver is
// installed and keeps its own record of whether it has shown the pointer; every operation does
// nothing, or answers "no", without a driver, so no caller tests for a mouse itself.
// Positions are 1-based text cells, 8 driver pixels per cell both ways.
#pragma once

#include <cstdint>

#include "runtime/static_object.h"

namespace input {

class MouseInput {
 public:
  MouseInput();

  void Detect();
  void Reset();
  void Show();
  void Hide();
  bool IsShown() const { return pointerShown_; }
  bool IsPresent() const { return driverPresent_; }
  uint8_t ButtonCount() const { return buttonCount_; }

  void MoveTo(uint8_t column, uint8_t row);
  void Position(uint8_t& column, uint8_t& row);
  void Status(bool& left, bool& middle, bool& right, uint8_t& column, uint8_t& row);
  // Button 0 left, 1 right, 2 middle. The count since the last call (low byte), and the cell of
  // the last press or release; the driver clears the button's counter with each call. Without a
  // driver: 0, and the cell is left as it was.
  uint8_t PressInfo(uint16_t button, uint8_t& column, uint8_t& row);
  uint8_t ReleaseInfo(uint16_t button, uint8_t& column, uint8_t& row);
  bool InZone(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);

 private:
  // Shows or hides the pointer unless it is so already.
  void ShowPointerAs(bool shown);
  // Function 5 or 6 of the driver for one button.
  uint8_t ButtonInfo(uint16_t function, uint16_t button, uint8_t& column, uint8_t& row);

  bool driverPresent_ = false;
  uint8_t buttonCount_ = 0;
  uint8_t driverInterrupt_ = 0;
  bool pointerShown_ = false;
};

// The global instance, constructed by the keyboard and mouse module's start-up.
// Fixed by the toolkit's design (controls/README.md): a global for the whole run.
extern runtime::StaticObject<MouseInput> MainMouse;

}  // namespace input
