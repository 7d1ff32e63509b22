// The text display as the adapter shows it.
#include "platform/emulated/display_adapter.h"
#include "platform/emulated/machine.h"
#include "platform/pc_facts.h"

namespace emulated {

// Reads the text screen from emulated video memory and the BIOS data area at each call, keeping no
// copy of its own. The video mode the BIOS holds picks the segment that the cell readers and the
// screen image start from.
pc::FarPtr Machine::VideoBase() const {
  return pc::MakeFar(VideoSegment(memory_.Bios(pc::BiosVideoMode)), 0);
}

Cell Machine::CellAt(uint8_t column, uint8_t row) const {
  // Column and row count from 1, two bytes a cell: with 80 columns, column 3 of row 2 is (80 + 2)
  // * 2 = 164 bytes in.
  uint32_t at = pc::Linear(VideoBase()) + ((row - 1u) * Columns() + (column - 1u)) * 2;
  return {memory_.Byte(at), memory_.Byte(at + 1)};
}

Cell Machine::ProgramCellAt(uint8_t column, uint8_t row) const {
  uint32_t at = pc::Linear(VideoBase()) + ((row - 1u) * Columns() + (column - 1u)) * 2;
  uint32_t pointerAt = 0;
  uint16_t kept = 0;
  // Under a drawn pointer, memory holds the masked cell, so the program's own comes from the
  // driver's kept word.
  if (mouse_.DrawnAt(pointerAt, kept) && pointerAt == at)
    return {uint8_t(kept), uint8_t(kept >> 8)};
  return CellAt(column, row);
}

Cursor Machine::cursor() const {
  uint16_t position = memory_.BiosWord(pc::BiosCursorPositions);
  uint16_t shape = memory_.BiosWord(pc::BiosCursorShape);
  Cursor cursor;
  // The BIOS counts from 0: 0x0102 gives column 3, row 2.
  cursor.column = uint8_t((position & 0xFF) + 1);
  cursor.row = uint8_t((position >> 8) + 1);
  cursor.top = uint8_t((shape >> 8) & CursorLineMask);
  cursor.bottom = uint8_t(shape & CursorLineMask);
  cursor.hidden = ((shape >> 8) & CursorOffBit) != 0;
  return cursor;
}

ScreenImage Machine::Screen() const {
  Cursor at = cursor();
  // Taken raw, so the cursor-off bit stays in cursorStartLine.
  uint16_t shape = memory_.BiosWord(pc::BiosCursorShape);
  return {.cells = memory_.At(pc::Linear(VideoBase())),
          .columns = Columns(),
          .rows = Rows(),
          .cursorColumn = at.column,
          .cursorRow = at.row,
          .cursorStartLine = uint8_t(shape >> 8),
          .cursorEndLine = uint8_t(shape)};
}

}  // namespace emulated
