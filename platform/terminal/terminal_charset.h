// The terminal's character set, as the locale names it (nl_langinfo(CODESET) after
// setlocale(LC_ALL, "")): the bytes that show each code page 866 glyph, and the code page 866
// character of each byte that the terminal sends.
//
// UTF-8 is the glyphs' own encoding. Another charset goes through iconv once, at start: a glyph
// that it lacks is drawn as its nearest ASCII (box lines as + - |, shades and blocks as #, arrows
// as ^ v < >, anything else as ?). Only single bytes are taken from iconv, since a legacy
// multibyte charset's glyphs (EUC's box lines among them) take two columns.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace terminal {

// Of each byte from 80h up that the terminal sends, the code page 866 character; -1 for none.
using EightBitCharacters = std::array<int16_t, 128>;

class TerminalCharset {
 public:
  static TerminalCharset Utf8();
  // The charset that iconv knows as `codeset`; one that it does not know is taken as ASCII.
  static TerminalCharset ForCodeset(const std::string& codeset);
  // The charset of the locale in force; the caller has called setlocale.
  static TerminalCharset OfLocale();

  bool IsUtf8() const { return utf8_; }
  const std::string& Glyph(uint8_t character) const { return glyphs_[character]; }
  // Only where the charset is not UTF-8.
  const EightBitCharacters& Input() const { return input_; }

 private:
  TerminalCharset() = default;

  bool utf8_ = false;
  std::array<std::string, 256> glyphs_;
  EightBitCharacters input_{};
};

// The ASCII that stands for a code page 866 character where the terminal's charset lacks it.
char AsciiFallback(uint8_t character);

}  // namespace terminal
