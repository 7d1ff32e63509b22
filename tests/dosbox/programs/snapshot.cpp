// The display as the BIOS keeps it: the mode at 0040:0049 (7: video memory at B000h), the last
// row at 0040:0084, 80 columns; the cursor of page 0 from INT 10h 03h.
#include "tests/dosbox/programs/snapshot.h"

#include "platform/bios_calls.h"
#include "platform/pc_facts.h"

namespace dos_test {

namespace {

constexpr uint8_t Columns = 80;

}  // namespace

void WriteSnapshot(DosFile& file, uint8_t kind) {
  uint8_t lastRow = pc::PeekByte(pc::BiosDataArea + pc::BiosLastRow);
  uint8_t rows = lastRow == 0 ? 25 : uint8_t(lastRow + 1);
  bios::CursorState cursor = bios::ReadCursor();
  uint8_t header[8] = {kind,
                       Columns,
                       rows,
                       uint8_t(cursor.place.column + 1),
                       uint8_t(cursor.place.row + 1),
                       cursor.shapeTop,
                       cursor.shapeBottom,
                       0};
  file.Write(header, sizeof header);
  uint16_t segment = pc::PeekByte(pc::BiosDataArea + pc::BiosVideoMode) == pc::MonochromeTextMode
                         ? pc::MonochromeVideoSegment
                         : pc::ColourVideoSegment;
  file.Write(pc::MakeFar(segment, 0), uint16_t(Columns * rows * 2));
}

}  // namespace dos_test
