#include "launcher/resident/page_cells.h"

#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace launcher {

namespace {

// The cells that the video segment holds. A cell past them (a row past 127 of a display 255
// columns wide) is not written: no display has one.
constexpr uint16_t SegmentCells = 0x8000;

}  // namespace

void PageCells::Start() {
  constexpr pc::FarPtr bios = pc::BiosDataArea;
  bool monochrome = pc::PeekByte(bios + pc::BiosVideoMode) == pc::MonochromeTextMode;
  segment_ = monochrome ? pc::MonochromeVideoSegment : pc::ColourVideoSegment;
  columns_ = pc::PeekWord(bios + pc::BiosColumns);
  runLength_ = 0;
}

void PageCells::Put(uint8_t column, uint8_t row, const uint8_t* characters, uint16_t count,
                    uint8_t attribute) {
  uint16_t at = uint16_t(row * columns_ + column);  // at most 255 * 255 + 255
  if (at >= SegmentCells) return;
  if (count > SegmentCells - at) count = uint16_t(SegmentCells - at);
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
