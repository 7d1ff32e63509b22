// CellAttr: the colour byte of a text cell. Foreground in bits 0-3, background in bits 4-6,
// blink in bit 7.
#pragma once

#include <cstdint>

namespace screen {

using CellAttr = uint8_t;

// Neither operand is masked: a background of 8-15 sets the blink bit, a foreground above 15
// runs into the background bits.
constexpr CellAttr MakeAttr(uint8_t foreground, uint8_t background) {
  return CellAttr(foreground | background * 16);
}

constexpr uint8_t BackgroundOf(CellAttr attr) {
  return uint8_t((attr & 0x70) / 16);
}

}  // namespace screen
