/*
 * Builds the glyph table for all 256 code page 866 characters and, for a charset other than UTF-8,
 * the input table for bytes from 80h up. OfLocale passes the locale's codeset name to ForCodeset,
 * which hands UTF-8 to Utf8 and otherwise settles each glyph by itself: ASCII stays as it is, then
 * iconv's byte is tried, then AsciiFallback. Once built, the tables need no converter.
 */
#include "platform/terminal/terminal_charset.h"

#include <iconv.h>
#include <langinfo.h>

#include <cctype>

#include "platform/code_page_866.h"
#include "platform/emulated/utf8_text.h"

namespace terminal {

namespace {

constexpr uint8_t FirstEightBit = 0x80;
constexpr uint8_t FirstPrintable = 0x20;
constexpr uint8_t Delete = 0x7F;

bool IsUtf8Name(const std::string& codeset) {
  // Compared without case, hyphens and underscores, so "UTF-8" and "utf8" both match.
  std::string name;
  for (char c : codeset)
    if (c != '-' && c != '_') name += char(std::tolower(static_cast<unsigned char>(c)));
  return name == "utf8";
}

// One glyph through iconv: its byte in the charset, or -1 where the charset has none, or only
// more than one byte, or a control byte.
class GlyphConverter {
 public:
  explicit GlyphConverter(const std::string& codeset)
      : converter_(iconv_open(codeset.c_str(), "UTF-8")) {}
  ~GlyphConverter() {
    if (Open()) iconv_close(converter_);
  }
  // A copy would close the same iconv descriptor a second time.
  GlyphConverter(const GlyphConverter&) = delete;
  GlyphConverter& operator=(const GlyphConverter&) = delete;

  bool Open() const { return converter_ != reinterpret_cast<iconv_t>(-1); }

  int ByteOf(uint8_t character) {
    if (!Open()) return -1;
    std::string utf8;
    emulated::AppendCp866AsUtf8(utf8, character);
    char out[8];
    char* in = utf8.data();
    size_t inLeft = utf8.size();
    char* to = out;
    size_t outLeft = sizeof out;
    iconv(converter_, nullptr, nullptr, nullptr, nullptr);  // a stateful charset starts afresh
    size_t result = iconv(converter_, &in, &inLeft, &to, &outLeft);
    size_t length = size_t(to - out);
    // A positive result counts inexact conversions, so a substitute that iconv chose is refused
    // and AsciiFallback picks one instead.
    if (result == size_t(-1) || inLeft != 0 || result != 0 || length != 1) return -1;
    uint8_t byte = uint8_t(out[0]);
    if (byte < FirstPrintable || byte == Delete) return -1;
    return byte;
  }

 private:
  iconv_t converter_;
};

}  // namespace

char AsciiFallback(uint8_t character) {
  char16_t glyph = pc::Cp866ToUnicode[character];
  if (glyph >= FirstPrintable && glyph < Delete) return char(glyph);
  // The straight lines lie in the box-drawing block as well, so they must be matched before the
  // range test below turns them into '+'.
  switch (glyph) {
    case u'│':
    case u'║':
    case u'↕':
    case u'↨':
      return '|';
    case u'─':
    case u'═':
    case u'↔':
      return '-';
    case u'↑':
    case u'▲':
      return '^';
    case u'↓':
    case u'▼':
      return 'v';
    case u'←':
    case u'◄':
      return '<';
    case u'→':
    case u'►':
      return '>';
    case u'·':
    case u'∙':
      return '.';
    case u'•':
      return '*';
    case u'\u00A0':
      return ' ';
    default:
      break;
  }
  // The box-drawing block: what is left of it are corners, tees and crosses.
  if (glyph >= u'\u2500' && glyph <= u'\u257F') return '+';
  // Block elements and shades, and the black square.
  if ((glyph >= u'\u2580' && glyph <= u'\u259F') || glyph == u'■' || glyph == u'▬') return '#';
  return '?';
}

TerminalCharset TerminalCharset::Utf8() {
  TerminalCharset charset;
  charset.utf8_ = true;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int character = 0; character < 256; ++character)
    emulated::AppendCp866AsUtf8(charset.glyphs_[character], uint8_t(character));
  charset.input_.fill(-1);
  return charset;
}

TerminalCharset TerminalCharset::ForCodeset(const std::string& codeset) {
  if (IsUtf8Name(codeset)) return Utf8();
  TerminalCharset charset;
  charset.input_.fill(-1);
  GlyphConverter converter(codeset);
  for (int character = 0; character < 256; ++character) {
    char16_t glyph = pc::Cp866ToUnicode[character];
    // ASCII bypasses iconv, so text stays readable even when the converter could not be opened.
    if (glyph >= FirstPrintable && glyph < Delete) {
      charset.glyphs_[character] = std::string(1, char(glyph));
      continue;
    }
    int byte = converter.ByteOf(uint8_t(character));
    if (byte < 0) {
      charset.glyphs_[character] = std::string(1, AsciiFallback(uint8_t(character)));
      continue;
    }
    charset.glyphs_[character] = std::string(1, char(byte));
    // In KOI8-R, character 80h (Cyrillic capital A) becomes byte E1h, so input_[61h] is 80h.
    // Fallbacks are not entered: their bytes are ASCII, below this table's range.
    if (byte >= FirstEightBit) charset.input_[byte - FirstEightBit] = int16_t(character);
  }
  return charset;
}

TerminalCharset TerminalCharset::OfLocale() {
  const char* codeset = nl_langinfo(CODESET);
  return ForCodeset(codeset == nullptr ? "" : codeset);
}

}  // namespace terminal
