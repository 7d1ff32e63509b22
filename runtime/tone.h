// A tone on the PC speaker for a while, then silence: the sound of the beep and of the key click.
#pragma once

#include <cstdint>

namespace runtime {

// `hz` of 19 or more, so that timer channel 2's divisor fits its 16 bits.
void Tone(uint16_t hz, uint16_t ms);

}  // namespace runtime
