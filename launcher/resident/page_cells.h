// Text page 0 written as INT 10h 09h (BH 0) writes it, but straight into video memory: the cell
// at (column, row) is the word at (row * columns + column) * 2 of the mode's video segment
// (B000h in mode 7, B800h in every other text mode), wherever that lands, as the BIOS puts it: a
// column past the display's width is a cell of the next row, a row past its last row is memory
// past the display. Cells put side by side wait in a run and go out in one block copy.
#pragma once

#include <cstdint>

namespace launcher {

class PageCells {
 public:
  // Reads the video mode and the columns from the BIOS data area, which is where a child's mode
  // change shows; nothing is pending afterwards.
  void Start();
  // `count` characters in `attribute` side by side from (column, row), 0-based as the BIOS
  // counts, running on into the next row as the BIOS's addresses do.
  void Put(uint8_t column, uint8_t row, const uint8_t* characters, uint16_t count,
           uint8_t attribute);
  // Writes the pending run into video memory.
  void Flush();

 private:
  static constexpr uint16_t RunCapacity = 80;

  uint16_t segment_ = 0;
  uint16_t columns_ = 0;
  uint16_t runFirst_ = 0;  // the index of run_[0] on the page
  uint16_t runLength_ = 0;
  uint16_t run_[RunCapacity] = {};
};

}  // namespace launcher
