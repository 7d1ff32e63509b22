#include "platform/terminal/child_text_decoder.h"

#include "platform/code_page_866.h"
#include "platform/emulated/utf8_text.h"

namespace terminal {

namespace {

constexpr char Unknown = '?';

// A glyph that code page 866 keeps at a position the console acts on (bell, backspace, tab, line
// feed, carriage return): as host text it would ring or move the cursor, so a name could spoof
// the window. It becomes the nearest glyph elsewhere, else "?"; only the byte itself, written by
// the child, is that control.
char Displayable(int character) {
  switch (character) {
    case -1:
    case 0x08:  // ◘
    case 0x09:  // ○
    case 0x0A:  // ◙
      return Unknown;
    case 0x07:  // • as ∙
      return char(0xF9);
    case 0x0D:  // ♪ as ♫
      return char(0x0E);
    default:
      return char(character);
  }
}

}  // namespace

std::string ChildTextDecoder::Decode(std::string_view chunk) {
  if (eightBit_ != nullptr) {
    std::string text(chunk);
    for (char& byte : text) {
      if (uint8_t(byte) < 0x80) continue;
      byte = Displayable((*eightBit_)[uint8_t(byte) - 0x80]);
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
      pending_ = rest;
      break;
    }
    char character = Unknown;
    if (decoded.kind == emulated::Utf8Character::Kind::Whole && decoded.codePoint < 0x80) {
      // The byte itself, controls included: the code page's table would give them the ROM
      // font's glyphs instead.
      character = char(decoded.codePoint);
    } else if (decoded.kind == emulated::Utf8Character::Kind::Whole) {
      character = Displayable(pc::UnicodeToCp866(decoded.codePoint));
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
