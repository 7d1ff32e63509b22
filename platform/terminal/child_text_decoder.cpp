/*
 * Turns a child's output into code page 866 a chunk at a time, by table for an 8-bit charset and
 * by decoding for UTF-8. The UTF-8 path keeps a cut sequence in pending_ between calls, so chunks
 * must come in order and Finish last.
 */
#include "platform/terminal/child_text_decoder.h"

#include "platform/code_page_866.h"
#include "platform/emulated/utf8_text.h"

namespace terminal {

namespace {

constexpr char Unknown = '?';

}  // namespace

std::string ChildTextDecoder::Decode(std::string_view chunk) {
  if (eightBit_ != nullptr) {
    std::string text(chunk);
    for (char& byte : text) {
      if (uint8_t(byte) < 0x80) continue;
      // The table starts at 80h, so byte C1h reads entry 41h; a negative entry means that code
      // page 866 has no such character.
      int16_t character = (*eightBit_)[uint8_t(byte) - 0x80];
      byte = character < 0 ? Unknown : char(character);
    }
    return text;
  }
  std::string bytes = pending_ + std::string(chunk);
  pending_.clear();
  std::string text;
  std::string_view rest = bytes;
  while (!rest.empty()) {
    emulated::Utf8Character decoded = emulated::DecodeUtf8(rest);
    if (decoded.kind == emulated::Utf8Character::Kind::Partial) {
      // Copied, since `rest` points into `bytes`, which ends with this call.
      pending_ = rest;
      break;
    }
    char character = Unknown;
    if (decoded.kind == emulated::Utf8Character::Kind::Whole && decoded.codePoint < 0x80) {
      // The byte itself, controls included: the code page's table would give them the ROM
      // font's glyphs instead.
      character = char(decoded.codePoint);
    } else if (decoded.kind == emulated::Utf8Character::Kind::Whole) {
      int fromTable = pc::UnicodeToCp866(decoded.codePoint);
      if (fromTable >= 0) character = char(fromTable);
    }
    text += character;
    rest.remove_prefix(decoded.length);
  }
  return text;
}

std::string ChildTextDecoder::Finish() {
  std::string left = pending_.empty() ? "" : std::string(1, Unknown);
  pending_.clear();
  return left;
}

}  // namespace terminal
