#include "shell/crunched_image.h"

#include <cstdint>

#include "platform/pc.h"

namespace shell {

namespace {

constexpr uint8_t BlinkBit = 0x80;
constexpr uint8_t KeepBackground = 0xF0;
constexpr uint8_t KeepForegroundAndBlink = 0x8F;

// The decoder's output side. Positions count cells from the destination and never pass the
// page's end, however many new lines and runs the stream holds, so that no word lands beyond
// the 2000 cells whatever the data.
class CellOutput {
 public:
  explicit CellOutput(pc::FarPtr destination) : destination_(destination) {}

  void Put(uint8_t character, uint8_t attribute, uint16_t count = 1) {
    for (; count > 0 && output_ < crunched::PageCells; --count, ++output_)
      pc::PokeWord(destination_ + uint16_t(output_ * 2), uint16_t(attribute << 8 | character));
  }

  // The page is whole rows, so the line start stops exactly at its end.
  void NewLine() {
    if (lineStart_ < crunched::PageCells) lineStart_ = uint16_t(lineStart_ + crunched::RowCells);
    output_ = lineStart_;
  }

 private:
  pc::FarPtr destination_;
  uint16_t lineStart_ = 0;
  uint16_t output_ = 0;
};

}  // namespace

void DecodeCrunched(pc::FarPtr source, pc::FarPtr destination, uint16_t bytes) {
  CellOutput output(destination);
  uint8_t attribute = 0x00;
  auto next = [&source] {
    uint8_t b = pc::PeekByte(source);
    source = source + 1;
    return b;
  };
  while (bytes > 0) {
    uint8_t b = next();
    --bytes;
    if (b >= crunched::FirstCharacter) {
      output.Put(b, attribute);
    } else if (b <= crunched::LastForeground) {
      attribute = uint8_t((attribute & KeepBackground) | b);
    } else if (b <= crunched::LastBackground) {
      attribute = uint8_t((attribute & KeepForegroundAndBlink) | ((b - crunched::Background) << 4));
    } else if (b == crunched::NewLine) {
      output.NewLine();
    } else if (b == crunched::Spaces || b == crunched::Copies) {
      const uint16_t operands = b == crunched::Spaces ? 1 : 2;
      if (bytes < operands) return;
      bytes = uint16_t(bytes - operands);
      const uint16_t count = uint16_t(next() + 1);
      output.Put(b == crunched::Spaces ? uint8_t(' ') : next(), attribute, count);
    } else if (b == crunched::Blink) {
      attribute ^= BlinkBit;
    }
    // 1Ch..1Fh: nothing.
  }
}

}  // namespace shell
