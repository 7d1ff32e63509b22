// Pure functions on strings for the controls' display: a text cut or filled to a width, case
// conversion, the length of a text without its marks. None draws or allocates, and only
// ConvertCase, which converts in place, changes its argument.
#pragma once

#include <cstdint>

#include "text/cp866_literal.h"
#include "text/short_string.h"

namespace controls {

using text::operator""_cp866;

// The input positions of a picture; every other character of a picture is a literal.
inline constexpr auto PictureChars = "!#*@"_cp866;

constexpr bool IsPictureChar(uint8_t c) {
  return PictureChars.Find(c) != PictureChars.NotFound;
}

// Exactly `width` characters: the start of `s`, then `fill`.
text::String PadRight(text::TextView s, uint8_t width, uint8_t fill);

// Modes of ConvertCase; any other mode leaves the text unchanged.
constexpr uint8_t CaseLower = 0;
constexpr uint8_t CaseUpper = 1;
constexpr uint8_t CaseProper = 2;  // lower case, the first letter of each word upper case

// Converts the `length` characters at `chars` in place, through the global character classes, so
// Cyrillic letters pass unchanged.
void ConvertCase(uint8_t mode, uint8_t* chars, uint8_t length);

template <uint8_t N>
void ConvertCase(uint8_t mode, text::ShortString<N>& s) {
  ConvertCase(mode, &s[0], s.Length());
}

// The length of `s` with every `c` left out: the width of a text shown without its marks.
uint8_t LengthWithout(uint8_t c, text::TextView s);

}  // namespace controls
