// The boxed notice about the beta version that the program writes to the console as it ends.
#pragma once

#include <cstdint>

namespace shell {

constexpr uint8_t ClosingNoticeLines = 16;
constexpr uint8_t ClosingNoticeWidth = 58;

// The 16 lines of 58 characters at the console's cursor, each followed by a line end.
void WriteClosingNotice();

}  // namespace shell
