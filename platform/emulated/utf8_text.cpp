#include "platform/emulated/utf8_text.h"

#include "platform/code_page_866.h"

namespace emulated {

// Every glyph of the code page lies in the Basic Multilingual Plane: three bytes at most.
void AppendCp866AsUtf8(std::string& out, uint8_t character) {
  char16_t c = pc::Cp866ToUnicode[character];
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

Utf8Character DecodeUtf8(std::string_view bytes) {
  using Kind = Utf8Character::Kind;
  uint8_t lead = uint8_t(bytes[0]);
  if (lead < 0x80) return {Kind::Whole, 1, lead};
  size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                  : lead >= 0xE0 && lead <= 0xEF ? 3
                  : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                 : 0;
  if (length == 0) return {Kind::Malformed, 1, 0};
  char32_t codePoint = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return {Kind::Partial, i, 0};
    // The second byte's range keeps out the overlong forms (E0, F0), the surrogates (ED) and
    // what lies past U+10FFFF (F4).
    uint8_t byte = uint8_t(bytes[i]);
    uint8_t low = i == 1 && lead == 0xE0 ? 0xA0 : i == 1 && lead == 0xF0 ? 0x90 : 0x80;
    uint8_t high = i == 1 && lead == 0xED ? 0x9F : i == 1 && lead == 0xF4 ? 0x8F : 0xBF;
    if (byte < low || byte > high) return {Kind::Malformed, i, 0};
    codePoint = codePoint << 6 | (byte & 0x3F);
  }
  return {Kind::Whole, length, codePoint};
}

}  // namespace emulated
