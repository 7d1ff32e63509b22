// Reading the emulated display back as text, for the run-time's tests.
#pragma once

#include <cstdint>
#include <string>

#include "platform/emulated/machine.h"
#include "text/short_string.h"

namespace runtime_test {

// The characters of `width` cells from (column, row) on, 1-based.
inline std::string TextAt(const emulated::Machine& pc, uint8_t column, uint8_t row,
                          uint8_t width) {
  std::string text;
  for (uint8_t i = 0; i < width; ++i) text += char(pc.CellAt(uint8_t(column + i), row).character);
  return text;
}

// A host string as the program's text, for literals with control characters in them.
inline text::String Text(const std::string& s) {
  return text::TextView{reinterpret_cast<const uint8_t*>(s.data()), uint8_t(s.size())};
}

}  // namespace runtime_test
