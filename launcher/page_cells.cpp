#include "launcher/page_cells.h"

#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace launcher {

namespace {

// Only an EGA or later BIOS keeps the last row; before it a text display has 25 rows.
constexpr uint8_t RowsBeforeEga = 25;

}  // namespace

void PageCells::Start() {
  constexpr pc::FarPtr bios = pc::BiosDataArea;
  bool monochrome = pc::PeekByte(bios + pc::BiosVideoMode) == pc::MonochromeTextMode;
  segment_ = monochrome ? pc::MonochromeVideoSegment : pc::ColourVideoSegment;
  columns_ = pc::PeekWord(bios + pc::BiosColumns);
  uint8_t lastRow = pc::PeekByte(bios + pc::BiosLastRow);
  displayCells_ = uint16_t(columns_ * (lastRow == 0 ? RowsBeforeEga : lastRow + 1u));
  runLength_ = 0;
}

void PageCells::Put(uint8_t column, uint8_t row, const uint8_t* characters, uint16_t count,
                    uint8_t attribute) {
  uint16_t at = uint16_t(row * columns_ + column);
  if (at >= displayCells_) return;
  if (count > displayCells_ - at) count = uint16_t(displayCells_ - at);
  if (at != runFirst_ + runLength_) {
    Flush();
    runFirst_ = at;
  }
  uint16_t high = uint16_t(attribute << 8);
  for (uint16_t i = 0; i < count; ++i) {
    if (runLength_ == RunCapacity) Flush();
    run_[runLength_++] = uint16_t(high | characters[i]);
  }
}

// The next run starts where this one ends, so that a long one goes out in pieces.
void PageCells::Flush() {
  if (runLength_ == 0) return;
  pc::CopyToFar(run_, pc::MakeFar(segment_, uint16_t(runFirst_ * 2)), uint16_t(runLength_ * 2));
  runFirst_ = uint16_t(runFirst_ + runLength_);
  runLength_ = 0;
}

}  // namespace launcher
