// Millisecond delay through the AT BIOS wait, INT 15h function 86h (CX:DX microseconds).
#pragma once

#include <cstdint>

namespace runtime {

void Delay(uint16_t ms);

}  // namespace runtime
