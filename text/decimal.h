// The decimal digits of a number, as the DOS programs write counts and sizes.
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace text {

ShortString<10> Decimal(uint32_t value);

}  // namespace text
