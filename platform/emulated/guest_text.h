// Text in the PC's memory as DOS passes it: ASCIIZ strings, and command tails (a length byte,
// the text, a carriage return). Offsets wrap inside the segment they start in, as a string
// instruction's do.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc.h"

namespace emulated {

class Memory;

// The longest text of a command tail: 128 bytes less the length byte; DOS's own callers keep to
// 126 and the carriage return.
constexpr uint16_t CommandTailTextLimit = 127;
constexpr uint16_t CommandTailWriteLimit = 126;

// The characters before the first zero, at most `limit`.
std::string AsciizAt(const Memory& memory, pc::FarPtr at, uint16_t limit);
// The text that the tail's length byte counts.
std::string CommandTailAt(const Memory& memory, pc::FarPtr at);

void StoreBytes(Memory& memory, pc::FarPtr at, std::string_view bytes);
void StoreAsciiz(Memory& memory, pc::FarPtr at, std::string_view text);
// Cut to CommandTailWriteLimit characters.
void StoreCommandTail(Memory& memory, pc::FarPtr at, std::string_view text);

}  // namespace emulated
