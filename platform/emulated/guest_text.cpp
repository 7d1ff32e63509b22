/*
 * Copies text between the PC's memory and host strings one byte at a time, each offset added
 * afresh to the far pointer; the readers stop at a limit, and the writers add the terminator or
 * the length byte.
 */
#include "platform/emulated/guest_text.h"

#include <algorithm>

#include "platform/emulated/memory.h"

namespace emulated {

std::string AsciizAt(const Memory& memory, pc::FarPtr at, uint16_t limit) {
  std::string text;
  for (uint16_t i = 0; i < limit; ++i) {
    char c = char(memory.Byte(at + i));
    if (c == '\0') break;
    text += c;
  }
  return text;
}

std::string CommandTailAt(const Memory& memory, pc::FarPtr at) {
  // A length byte of 200 yields 127 characters, all that fit behind it in 128 bytes.
  uint16_t length = std::min<uint16_t>(memory.Byte(at), CommandTailTextLimit);
  std::string text;
  for (uint16_t i = 0; i < length; ++i)
    text += char(memory.Byte(at + uint16_t(1 + i)));
  return text;
}

void StoreBytes(Memory& memory, pc::FarPtr at, std::string_view bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    memory.SetByte(at + uint16_t(i), uint8_t(bytes[i]));
}

void StoreAsciiz(Memory& memory, pc::FarPtr at, std::string_view text) {
  StoreBytes(memory, at, text);
  memory.SetByte(at + uint16_t(text.size()), 0);
}

void StoreCommandTail(Memory& memory, pc::FarPtr at, std::string_view text) {
  text = text.substr(0, CommandTailWriteLimit);
  memory.SetByte(at, uint8_t(text.size()));
  StoreBytes(memory, at + 1, text);
  // The length byte leaves the return out; after 126 characters it lands at offset 127, the tail's
  // last byte.
  memory.SetByte(at + uint16_t(1 + text.size()), '\r');
}

}  // namespace emulated
