// A string of `count` copies of one character: the rows of frames, fills and padding.
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace text {

constexpr String RepeatChar(uint8_t count, uint8_t character) {
  String result;
  for (uint8_t i = 0; i < count; ++i)
    result.Append(character);
  return result;
}

}  // namespace text
