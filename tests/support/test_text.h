// Strings and screen text for the tests: the program's length-prefixed strings to and from host
// strings, so that a failure prints them, and the characters of a row of the emulated display.
#pragma once

#include <cstdint>
#include <string>

#include "platform/emulated/machine.h"
#include "platform/emulated/utf8_text.h"
#include "text/short_string.h"

namespace test_support {

inline std::string AsStd(text::TextView view) {
  return std::string(reinterpret_cast<const char*>(view.data), view.length);
}

// A host string as the program's text, for literals with control characters in them.
inline text::String FromStd(const std::string& s) {
  return text::TextView{reinterpret_cast<const uint8_t*>(s.data()), uint8_t(s.size())};
}

// The characters of `width` cells from (column, row) on, 1-based.
inline std::string TextAt(const emulated::Machine& pc, uint8_t column, uint8_t row, uint8_t width) {
  std::string text;
  for (uint8_t i = 0; i < width; ++i)
    text += char(pc.CellAt(uint8_t(column + i), row).character);
  return text;
}

// The glyphs of `width` cells from (column, row) on, as UTF-8, so that a picture reads as drawn.
inline std::string GlyphsAt(const emulated::Machine& pc, uint8_t column, uint8_t row,
                            uint8_t width) {
  std::string glyphs;
  for (uint8_t i = 0; i < width; ++i)
    emulated::AppendCp866AsUtf8(glyphs, pc.CellAt(uint8_t(column + i), row).character);
  return glyphs;
}

// The attributes of `width` cells from (column, row) on, as two hex digits each.
inline std::string AttrsAt(const emulated::Machine& pc, uint8_t column, uint8_t row,
                           uint8_t width) {
  static const char digits[] = "0123456789ABCDEF";
  std::string text;
  for (uint8_t i = 0; i < width; ++i) {
    uint8_t attr = pc.CellAt(uint8_t(column + i), row).attribute;
    text += digits[attr >> 4];
    text += digits[attr & 15];
  }
  return text;
}

}  // namespace test_support
