/*
 * Keeps one shared set of number settings, complete once the constructor has run its four setters.
 */
#include "controls/number_format.h"

namespace controls {

runtime::StaticObject<NumberFormat> MainNumberFormat;

NumberFormat::NumberFormat() {
  SetTexts({}, {});
  SetFirstSetting(1);
  // Only the third is the decimal point, so "#" positions take '.' and refuse ','.
  SetChars(' ', ',', '.');
  SetLastSetting(0);
}

void NumberFormat::SetTexts(text::TextView first, text::TextView second) {
  firstText_ = first;
  secondText_ = second;
}

void NumberFormat::SetChars(uint8_t first, uint8_t second, uint8_t decimalPoint) {
  chars_[0] = first;
  chars_[1] = second;
  decimalPoint_ = decimalPoint;
}

}  // namespace controls
