// All cell access of one TextScreen: where a cell lies in the buffer, what a write may touch, the
// window that coordinates and clipping refer to, and the console's window and cursor. Its
// operations are virtual so that another writer could stand in for it; none does in this program,
// which the class says by being final, so that its calls go straight to the code. It owns no
// memory: the buffer belongs to its TextScreen.
//
// The buffer is `cellCount` cells of `rowWidth` per row. A write that would run past the last
// cell stops there: nothing outside the buffer is ever touched.
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "screen/cell_attr.h"
#include "text/short_string.h"

namespace screen {

// A rectangle of absolute 1-based cells.
struct Rect {
  uint8_t left = 1;
  uint8_t top = 1;
  uint8_t right = 1;
  uint8_t bottom = 1;
  friend constexpr bool operator==(Rect, Rect) = default;
};

class CellWriter final {
 public:
  CellWriter();  // no buffer, window off

  void SetBuffer(pc::FarPtr buffer, uint8_t rowWidth, uint16_t cellCount);
  // The window's left column and top row while it is on, else 1.
  uint8_t WindowLeft() const { return windowOn_ ? window_.left : 1; }
  uint8_t WindowTop() const { return windowOn_ ? window_.top : 1; }
  bool WindowOn() const { return windowOn_; }
  Rect GetWindow() const { return window_; }

  // Fixed by the toolkit's design (controls/README.md): the fourteen virtual operations, in this
  // order.

  // Writes each character with the attribute, one word per cell.
  virtual void PutText(uint8_t column, uint8_t row, CellAttr attr, text::TextView s);
  // Writes the characters only; the attribute bytes stay.
  virtual void PutChars(uint8_t column, uint8_t row, text::TextView s);
  // Write the text through the console text output; WriteLine adds a line end.
  virtual void ConsoleWrite(text::TextView s);
  virtual void ConsoleWriteLine(text::TextView s);
  // Moves and reads the hardware cursor, counted from the console window's top-left corner.
  virtual void ConsoleMoveCursor(uint8_t column, uint8_t row);
  virtual uint8_t ConsoleCursorX();
  virtual uint8_t ConsoleCursorY();
  // Stores the rectangle, turns the window on, and offers it to the console.
  virtual void SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom);
  // Turns the window off, its rectangle the whole display; the console window becomes that too.
  virtual void ResetWindow();
  // Sets the attribute bytes of `count` cells; the characters stay.
  virtual void PutAttrRun(uint8_t column, uint8_t row, CellAttr attr, uint16_t count);
  // Copy `count` cells out of or into display memory, in ascending order; the caller keeps
  // source and target apart.
  virtual void CopyFromDisplay(pc::FarPtr source, pc::FarPtr target, uint16_t count);
  virtual void CopyToDisplay(pc::FarPtr source, pc::FarPtr target, uint16_t count);
  // Fills every cell of the window rectangle with the character in the attribute.
  virtual void FillWindow(CellAttr attr, uint8_t character);
  virtual ~CellWriter() = default;

 private:
  // The cells of a run that lie in the buffer: `skipped` cells of the run fell before its first
  // cell, the rest of the run after `count` fell past its last.
  struct CellRun {
    uint16_t first = 0;
    uint16_t count = 0;
    uint16_t skipped = 0;
  };
  // A run of `count` cells from (column, row), clipped to the window while it is on.
  CellRun RunAt(uint8_t column, uint8_t row, uint16_t count) const;
  // A run from the absolute cell (x, y), cut at the buffer's ends only.
  CellRun AbsoluteRun(int32_t x, int32_t y, uint16_t count) const;
  pc::FarPtr CellAddress(uint16_t cell) const { return buffer_ + uint16_t(cell * 2); }
  // PutText, or PutChars without `withAttr`.
  void WriteText(uint8_t column, uint8_t row, CellAttr attr, text::TextView s, bool withAttr);

  uint8_t rowWidth_ = 0;
  pc::FarPtr buffer_;
  Rect window_;
  bool windowOn_ = false;
  uint16_t cellCount_ = 0;
};

}  // namespace screen
