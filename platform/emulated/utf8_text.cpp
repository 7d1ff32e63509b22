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

}  // namespace emulated
