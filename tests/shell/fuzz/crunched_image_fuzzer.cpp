// libFuzzer's entry for the advertisement's decoder on any data: whatever the stream holds, the
// decoder writes the 4000 bytes of its page and not one byte of the PC's memory besides
// (tests/support/crunched_page.h compares the whole megabyte before and after).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/emulated/machine.h"
#include "tests/support/crunched_page.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > test_support::MaxCrunchedBytes) return 0;
  static emulated::Machine pc;
  test_support::DecodedPage decoded =
      test_support::DecodeOnPage(pc, std::vector<uint8_t>(data, data + size), uint16_t(size));
  if (!decoded.belowUnchanged || !decoded.beyondUnchanged) __builtin_trap();
  return 0;
}
