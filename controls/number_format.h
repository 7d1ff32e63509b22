// Number settings read by the text entry field: a "#" position of a picture accepts the decimal
// point besides the digits and the minus sign. The constructor sets the defaults through the
// setters, and nothing changes them afterwards; of all the fields only DecimalPoint is read.
#pragma once

#include <cstdint>

#include "runtime/static_object.h"
#include "text/short_string.h"

namespace controls {

class NumberFormat {
 public:
  static constexpr uint8_t TextLength = 5;

  NumberFormat();

  // Each text is cut to TextLength characters.
  void SetTexts(text::TextView first, text::TextView second);
  void SetFirstSetting(uint8_t value) { firstSetting_ = value; }
  void SetChars(uint8_t first, uint8_t second, uint8_t decimalPoint);
  void SetLastSetting(uint8_t value) { lastSetting_ = value; }

  uint8_t DecimalPoint() const { return decimalPoint_; }

 private:
  text::ShortString<TextLength> firstText_;
  text::ShortString<TextLength> secondText_;
  uint8_t firstSetting_ = 0;
  uint8_t chars_[2] = {};
  uint8_t decimalPoint_ = 0;
  uint8_t lastSetting_ = 0;
};

// Constructed by the text entry module's start-up.
// Fixed by the toolkit's design (controls/README.md): a global for the whole run.
extern runtime::StaticObject<NumberFormat> MainNumberFormat;

}  // namespace controls
