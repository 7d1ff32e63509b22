// CrunchedImage: a text screen packed as a stream of characters and commands, decoded in order
// into cells of 80 per row. The decoder keeps a current attribute (00h at first) and a line
// start; every code of the stream is one byte, the runs' operands follow their code:
//
//   00h..0Fh        foreground: attribute = (attribute AND F0h) OR code
//   10h..17h        background: attribute = (attribute AND 8Fh) OR ((code - 10h) SHL 4)
//   18h             new line: the line start moves on one row; output continues there
//   19h n           n + 1 spaces in the attribute
//   1Ah n c         n + 1 copies of c in the attribute
//   1Bh             the blink bit of the attribute is inverted
//   1Ch..1Fh        nothing
//   20h..FFh        the character itself in the attribute
//
// Worked example: 0Bh 11h 41h 19h 02h 1Ah 01h 42h sets light cyan, then blue behind it (1Bh),
// and gives the six cells "A   BB", all in 1Bh. Cells that the stream does not reach keep what
// was there; there is no terminator, the caller gives the length.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace shell {

namespace crunched {

constexpr uint8_t LastForeground = 0x0F;
constexpr uint8_t Background = 0x10;
constexpr uint8_t LastBackground = 0x17;
constexpr uint8_t NewLine = 0x18;
constexpr uint8_t Spaces = 0x19;
constexpr uint8_t Copies = 0x1A;
constexpr uint8_t Blink = 0x1B;
constexpr uint8_t FirstCharacter = 0x20;

constexpr uint16_t RunMaxCells = 256;
constexpr uint8_t RowCells = 80;
// One page of the 80 x 25 text modes: what the decoder writes at most.
constexpr uint16_t PageCells = 2000;

}  // namespace crunched

// Decodes `bytes` bytes of the stream at `source` into cells from `destination` on, each cell
// one word (character low, attribute high). Output stops at the page's end, destination + 4000
// bytes, and a run whose operands lie beyond `bytes` is dropped.
void DecodeCrunched(pc::FarPtr source, pc::FarPtr destination, uint16_t bytes);

}  // namespace shell
