// Code page 866 as the host shows it: UTF-8, for screen dumps and the terminal; and UTF-8 from
// the host (typed text, a host program's output, scripts) taken apart character by character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace emulated {

// The glyph of a code page 866 character, control-range glyphs included, appended as UTF-8.
void AppendCp866AsUtf8(std::string& out, uint8_t character);

// The character at the front of `bytes` (not empty), well formed only: no overlong forms, no
// surrogates, nothing past U+10FFFF.
struct Utf8Character {
  enum class Kind : uint8_t {
    Whole,      // `length` bytes give `codePoint`
    Partial,    // a sequence that has not ended yet: more bytes may make it whole
    Malformed,  // `length` bytes that start no character: a byte that cannot continue the
                // sequence is not among them, so that it is decoded anew
  };
  Kind kind = Kind::Partial;
  size_t length = 0;
  char32_t codePoint = 0;
};
Utf8Character DecodeUtf8(std::string_view bytes);

}  // namespace emulated
