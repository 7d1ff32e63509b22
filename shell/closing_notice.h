// The boxed notice about the beta version that the program writes to the console as it ends.
#pragma once

#include <cstdint>

#include "text/short_string.h"

namespace shell {

constexpr uint8_t ClosingNoticeLines = 16;
constexpr uint8_t ClosingNoticeWidth = 58;

// Line 1..16, exactly 58 characters.
text::ShortString<ClosingNoticeWidth> ClosingNoticeLine(uint8_t line);

}  // namespace shell
