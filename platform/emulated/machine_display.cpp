// The text display as the adapter shows it, and its dump in the text format of the tests.
#include <cstdio>

#include "platform/emulated/display_adapter.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/utf8_text.h"

namespace emulated {

namespace {

// The cursor-off bit of the start line, as CX = 2000h sets it.
constexpr uint8_t CursorOffBit = 0x20;
constexpr uint8_t CursorLineMask = 0x1F;

}  // namespace

pc::FarPtr Machine::VideoBase() const {
  return pc::MakeFar(VideoSegment(memory_.Bios(BiosVideoMode)), 0);
}

Cell Machine::CellAt(uint8_t column, uint8_t row) const {
  uint32_t at = pc::Linear(VideoBase()) + ((row - 1u) * Columns() + (column - 1u)) * 2;
  return {memory_.Byte(at), memory_.Byte(at + 1)};
}

Cursor Machine::cursor() const {
  uint16_t position = memory_.BiosWord(BiosCursorPositions);
  uint16_t shape = memory_.BiosWord(BiosCursorShape);
  Cursor cursor;
  cursor.column = uint8_t((position & 0xFF) + 1);
  cursor.row = uint8_t((position >> 8) + 1);
  cursor.top = uint8_t((shape >> 8) & CursorLineMask);
  cursor.bottom = uint8_t(shape & CursorLineMask);
  cursor.hidden = ((shape >> 8) & CursorOffBit) != 0;
  return cursor;
}

std::string Machine::DumpScreen() const {
  Cursor at = cursor();
  char header[64];
  if (at.hidden) {
    std::snprintf(header, sizeof header, "--- screen %ux%u cursor %u,%u lines off\n",
                  unsigned(Columns()), unsigned(Rows()), unsigned(at.column), unsigned(at.row));
  } else {
    std::snprintf(header, sizeof header, "--- screen %ux%u cursor %u,%u lines %u-%u\n",
                  unsigned(Columns()), unsigned(Rows()), unsigned(at.column), unsigned(at.row),
                  unsigned(at.top), unsigned(at.bottom));
  }
  std::string out = header;
  for (uint8_t row = 1; row <= Rows(); ++row) {
    for (uint8_t column = 1; column <= Columns(); ++column) {
      AppendCp866AsUtf8(out, CellAt(column, row).character);
    }
    out += '\n';
  }
  out += "--- attributes\n";
  for (uint8_t row = 1; row <= Rows(); ++row) {
    for (uint8_t column = 1; column <= Columns(); ++column) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", unsigned(CellAt(column, row).attribute));
      out += hex;
    }
    out += '\n';
  }
  return out;
}

}  // namespace emulated
