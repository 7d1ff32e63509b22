// One call of the video BIOS (INT 10h) with AX, BX, CX and DX as given and the rest 0: the form of
// every video service that the screen layer asks of it.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace screen {

// The registers as the BIOS left them.
pc::Regs VideoBios(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0);

}  // namespace screen
