/*
 * Builds new strings byte by byte from views of the caller's text. ConvertCase copies its text and
 * hands the copy to ConvertCaseInPlace, which dereferences input::MainCharClasses, so input::Start
 * must have run before either; the other functions depend on no shared state.
 */
#include "controls/string_utils.h"

#include "input/char_class_table.h"

namespace controls {

text::String MergePicture(text::TextView text, text::TextView picture, uint8_t fill) {
  text::String result;
  uint8_t next = 0;  // the text character that the next input position takes
  for (uint8_t i = 0; i < picture.length; ++i) {
    uint8_t c = picture[i];
    if (IsPictureChar(c)) {
      // Picture "##.##" with text "123" and fill '0' gives "12.30": next counts input positions
      // only, so literals use up no text.
      result.Append(next < text.length ? text[next] : fill);
      ++next;
    } else {
      result.Append(c);
    }
  }
  return result;
}

text::String PadRight(text::TextView s, uint8_t width, uint8_t fill) {
  text::String result;
  for (uint8_t i = 0; i < width; ++i)
    result.Append(i < s.length ? s[i] : fill);
  return result;
}

void ConvertCaseInPlace(uint8_t mode, text::String& s) {
  const input::CharClassTable& classes = *input::MainCharClasses;
  switch (mode) {
    case CaseUpper:
      for (uint8_t i = 0; i < s.Length(); ++i)
        s[i] = classes.ToUpper(s[i]);
      break;
    case CaseLower:
    case CaseProper: {
      bool wordStart = true;
      for (uint8_t i = 0; i < s.Length(); ++i) {
        // Lowering comes first, so capitals inside a word are flattened and IsLower also accepts a
        // letter that was a capital.
        uint8_t c = classes.ToLower(s[i]);
        if (mode == CaseProper) {
          // Anything but a lower-case letter leaves a word start pending: "3rd" gives "3Rd".
          if (wordStart && classes.IsLower(c)) {
            c = classes.ToUpper(c);
            wordStart = false;
          } else if (!wordStart && c == ' ') {
            // Only a space makes the next letter a capital again: "ab-cd ef" gives "Ab-cd Ef".
            wordStart = true;
          }
        }
        s[i] = c;
      }
      break;
    }
    default:
      break;
  }
}

text::String ConvertCase(uint8_t mode, text::TextView s) {
  text::String result = s;
  ConvertCaseInPlace(mode, result);
  return result;
}

namespace {

constexpr uint8_t UpperMode(uint8_t mode) {
  return mode >= 'a' && mode <= 'z' ? uint8_t(mode - ('a' - 'A')) : mode;
}

}  // namespace

text::String StripChar(uint8_t mode, uint8_t c, text::TextView s) {
  mode = UpperMode(mode);
  if (mode == 'A') {
    text::String result;
    for (uint8_t i = 0; i < s.length; ++i) {
      if (s[i] != c) result.Append(s[i]);
    }
    return result;
  }
  uint8_t first = 0;
  uint8_t end = s.length;
  if (mode == 'L' || mode == 'B') {
    while (first < end && s[first] == c)
      ++first;
  }
  if (mode == 'R' || mode == 'B') {
    // The bound end > first stops a text made only of c at length 0. In mode 'B', "--a-" without
    // '-' leaves first 2 and end 3, so "a".
    while (end > first && s[end - 1] == c)
      --end;
  }
  return text::TextView{s.data + first, uint8_t(end - first)};
}

uint8_t LengthWithout(uint8_t c, text::TextView s) {
  uint8_t length = s.length;
  for (uint8_t i = 0; i < s.length; ++i) {
    // Each position subtracts at most one, so the count cannot drop below zero.
    if (s[i] == c) --length;
  }
  return length;
}

}  // namespace controls
