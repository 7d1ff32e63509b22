#include "controls/string_utils.h"

#include "input/char_class_table.h"

namespace controls {

text::String PadRight(text::TextView s, uint8_t width, uint8_t fill) {
  text::String result;
  for (uint8_t i = 0; i < width; ++i)
    result.Append(i < s.length ? s[i] : fill);
  return result;
}

void ConvertCase(uint8_t mode, uint8_t* chars, uint8_t length) {
  const input::CharClassTable& classes = *input::MainCharClasses;
  switch (mode) {
    case CaseUpper:
      for (uint8_t i = 0; i < length; ++i)
        chars[i] = classes.ToUpper(chars[i]);
      break;
    case CaseLower:
    case CaseProper: {
      bool wordStart = true;
      for (uint8_t i = 0; i < length; ++i) {
        uint8_t c = classes.ToLower(chars[i]);
        if (mode == CaseProper) {
          // Anything but a lower-case letter leaves a word start pending: "3rd" gives "3Rd".
          if (wordStart && classes.IsLower(c)) {
            c = classes.ToUpper(c);
            wordStart = false;
          } else if (!wordStart && c == ' ') {
            wordStart = true;
          }
        }
        chars[i] = c;
      }
      break;
    }
    default:
      break;
  }
}

uint8_t LengthWithout(uint8_t c, text::TextView s) {
  uint8_t length = s.length;
  for (uint8_t i = 0; i < s.length; ++i) {
    if (s[i] == c) --length;
  }
  return length;
}

}  // namespace controls
