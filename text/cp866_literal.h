// "…"_cp866: a UTF-8 literal of the source turned into a ShortString of code page 866 bytes at
// compile time, so that the Russian texts stay readable in the source and cost nothing at run
// time. A character that the code page lacks, or malformed UTF-8, stops the build.
//
//   constexpr auto help = "Tab - Выбор, ↑↓"_cp866;   // 'В' is 82h, '↑' is 18h
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/code_page_866.h"
#include "text/short_string.h"

namespace text {

namespace literal_detail {

// Reached only in constant evaluation of a bad literal, where a call of a function that is not
// constexpr makes the build fail at the literal.
void CharacterNotInCodePage866();

template <size_t Size>
struct Utf8Source {
  char bytes[Size];
  constexpr Utf8Source(const char (&s)[Size]) {
    for (size_t i = 0; i < Size; ++i)
      bytes[i] = s[i];
  }
};

// Decodes the code point that starts at `i` and moves `i` past it.
template <size_t Size>
constexpr char32_t NextCodePoint(const Utf8Source<Size>& s, size_t& i) {
  auto byte = [&](size_t at) { return uint8_t(s.bytes[at]); };
  uint8_t lead = byte(i);
  int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : 3;
  char32_t cp = extra == 0   ? lead
                : extra == 1 ? (lead & 0x1F)
                : extra == 2 ? (lead & 0x0F)
                             : (lead & 0x07);
  if ((lead & 0xC0) == 0x80 || lead >= 0xF8 || i + extra >= Size) CharacterNotInCodePage866();
  for (int k = 1; k <= extra; ++k) {
    uint8_t next = byte(i + k);
    if ((next & 0xC0) != 0x80) CharacterNotInCodePage866();
    cp = (cp << 6) | (next & 0x3F);
  }
  i += size_t(extra) + 1;
  return cp;
}

template <Utf8Source S>
constexpr size_t CharacterCount() {
  size_t count = 0;
  for (size_t i = 0; i + 1 < sizeof(S.bytes);) {
    NextCodePoint(S, i);
    ++count;
  }
  return count;
}

}  // namespace literal_detail

template <literal_detail::Utf8Source S>
consteval auto operator""_cp866() {
  constexpr size_t count = literal_detail::CharacterCount<S>();
  static_assert(count <= 255, "a text holds at most 255 characters");
  // Room for one character at least, so that the empty text has a well-formed type.
  constexpr uint8_t capacity = count == 0 ? 1 : uint8_t(count);
  uint8_t bytes[capacity] = {};
  size_t i = 0;
  for (size_t n = 0; n < count; ++n) {
    int b = pc::UnicodeToCp866(literal_detail::NextCodePoint(S, i));
    if (b < 0) literal_detail::CharacterNotInCodePage866();
    bytes[n] = uint8_t(b);
  }
  ShortString<capacity> result;
  result = TextView{bytes, uint8_t(count)};
  return result;
}

}  // namespace text
