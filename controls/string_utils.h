// Pure functions on strings for the controls' display: a text laid into a picture, a text cut
// or filled to a width, case conversion, a character removed, and the length that a text
// keeps without a character. None draws or allocates; only ConvertCaseInPlace, named so,
// changes its argument.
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

// The picture, its input positions filled in order by the characters of `text` and, past the
// end of the text, by `fill`. Text beyond the last input position is not shown.
text::String MergePicture(text::TextView text, text::TextView picture, uint8_t fill);

// Exactly `width` characters: the start of `s`, then `fill`.
text::String PadRight(text::TextView s, uint8_t width, uint8_t fill);

// Modes of ConvertCase; any other mode leaves the text unchanged.
constexpr uint8_t CaseLower = 0;
constexpr uint8_t CaseUpper = 1;
constexpr uint8_t CaseProper = 2;  // lower case, the first letter of each word upper case

// Through the global character classes, so Cyrillic letters pass unchanged.
text::String ConvertCase(uint8_t mode, text::TextView s);
// ConvertCase's conversion done on `s` itself, for a caller that replaces a text by it: no
// second string is built.
void ConvertCaseInPlace(uint8_t mode, text::String& s);

// Removes `c` from `s`: mode 'L' at the left end, 'R' at the right end, 'B' at both ends, 'A'
// everywhere; the mode letter may be lower case. Any other mode leaves `s` unchanged.
text::String StripChar(uint8_t mode, uint8_t c, text::TextView s);

// The length of StripChar('A', c, s), without building the string: the width of a text shown
// without its marks.
uint8_t LengthWithout(uint8_t c, text::TextView s);

}  // namespace controls
