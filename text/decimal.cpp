/*
 * Takes digits lowest first, then appends them in reverse; the do loop makes zero "0".
 */
#include "text/decimal.h"

namespace text {

ShortString<10> Decimal(uint32_t value) {
  uint8_t digits[10];
  uint8_t count = 0;
  do {
    digits[count++] = uint8_t('0' + value % 10);
    value /= 10;
  } while (value != 0);
  ShortString<10> result;
  while (count > 0)
    result.Append(digits[--count]);
  return result;
}

}  // namespace text
