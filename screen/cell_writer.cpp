// Cell access of a TextScreen. A cell is two bytes, the character and then its attribute, at
// ((row - 1) * row width + (column - 1)) * 2 from the buffer's first cell.
//
// With the window on, a run from the relative (column, row) starts at the absolute cell
// (left + column - 1, top + row - 1); a run that starts right of the window or below it is
// dropped, one that reaches past the window's right edge is cut there. With the window off
// nothing is clipped and a run continues on the next row. Either way a run stops at the ends of
// the buffer, so a write never touches memory outside it.
#include "screen/cell_writer.h"

#include "runtime/console.h"
#include "screen/display_info.h"

namespace screen {

namespace {

// Both directions are one block copy; no wait for the display's retrace is made.
void CopyCells(pc::FarPtr source, pc::FarPtr target, uint16_t count) {
  pc::CopyFarToFar(source, target, uint16_t(count * 2));
}

}  // namespace

CellWriter::CellWriter() = default;

void CellWriter::SetBuffer(pc::FarPtr buffer, uint8_t rowWidth, uint16_t cellCount) {
  buffer_ = buffer;
  rowWidth_ = rowWidth;
  cellCount_ = cellCount;
}

// The sums are taken wide, not in 8 bits, so that a column far right of the window cannot wrap
// round to a cell inside it.
CellWriter::CellRun CellWriter::RunAt(uint8_t column, uint8_t row, uint16_t count) const {
  if (!windowOn_) return AbsoluteRun(column, row, count);
  int32_t x = int32_t(window_.left) + column - 1;
  int32_t y = int32_t(window_.top) + row - 1;
  if (x > window_.right || y > window_.bottom) return {};
  int32_t keep = window_.right - x + 1;
  return AbsoluteRun(x, y, count < keep ? count : uint16_t(keep));
}

CellWriter::CellRun CellWriter::AbsoluteRun(int32_t x, int32_t y, uint16_t count) const {
  int32_t first = (y - 1) * rowWidth_ + (x - 1);
  int32_t end = first + count;
  int32_t begin = first < 0 ? 0 : first;
  if (end > cellCount_) end = cellCount_;
  if (end <= begin) return {};
  return {uint16_t(begin), uint16_t(end - begin), uint16_t(begin - first)};
}

void CellWriter::WriteText(uint8_t column, uint8_t row, CellAttr attr, text::TextView s,
                           bool withAttr) {
  CellRun run = RunAt(column, row, s.length);
  uint16_t high = uint16_t(attr << 8);
  for (uint16_t i = 0; i < run.count; ++i) {
    pc::FarPtr cell = CellAddress(uint16_t(run.first + i));
    uint8_t character = s[uint8_t(run.skipped + i)];
    if (withAttr) {
      pc::PokeWord(cell, uint16_t(high | character));
    } else {
      pc::PokeByte(cell, character);
    }
  }
}

void CellWriter::PutText(uint8_t column, uint8_t row, CellAttr attr, text::TextView s) {
  WriteText(column, row, attr, s, true);
}

void CellWriter::PutChars(uint8_t column, uint8_t row, text::TextView s) {
  WriteText(column, row, 0, s, false);
}

// The console output reports no errors of its own, so there is nothing to check after a write.
void CellWriter::ConsoleWrite(text::TextView s) {
  runtime::console::Write(s);
}

void CellWriter::ConsoleWriteLine(text::TextView s) {
  runtime::console::WriteLine(s);
}

void CellWriter::ConsoleMoveCursor(uint8_t column, uint8_t row) {
  runtime::console::MoveCursor(column, row);
}

uint8_t CellWriter::ConsoleCursorX() {
  return runtime::console::CursorX();
}

uint8_t CellWriter::ConsoleCursorY() {
  return runtime::console::CursorY();
}

// The console takes the rectangle only when it lies on the display; the writer keeps it anyway,
// which is how an off-screen screen larger than the display still clips to its own window.
void CellWriter::SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  window_ = {left, top, right, bottom};
  windowOn_ = true;
  runtime::console::SetWindow(left, top, right, bottom);
}

void CellWriter::ResetWindow() {
  window_ = {1, 1, MainDisplay->Columns(), MainDisplay->Rows()};
  windowOn_ = false;
  runtime::console::SetWindow(window_.left, window_.top, window_.right, window_.bottom);
}

void CellWriter::PutAttrRun(uint8_t column, uint8_t row, CellAttr attr, uint16_t count) {
  CellRun run = RunAt(column, row, count);
  for (uint16_t i = 0; i < run.count; ++i)
    pc::PokeByte(CellAddress(uint16_t(run.first + i)) + 1, attr);
}

void CellWriter::CopyFromDisplay(pc::FarPtr source, pc::FarPtr target, uint16_t count) {
  CopyCells(source, target, count);
}

void CellWriter::CopyToDisplay(pc::FarPtr source, pc::FarPtr target, uint16_t count) {
  CopyCells(source, target, count);
}

void CellWriter::FillWindow(CellAttr attr, uint8_t character) {
  uint16_t width = uint16_t(window_.right - window_.left + 1);
  uint16_t cell = uint16_t(attr << 8 | character);
  for (int32_t y = window_.top; y <= window_.bottom; ++y) {
    CellRun run = AbsoluteRun(window_.left, y, width);
    for (uint16_t i = 0; i < run.count; ++i)
      pc::PokeWord(CellAddress(uint16_t(run.first + i)), cell);
  }
}

}  // namespace screen
