// The AT BIOS wait, in microseconds: 65535 ms is 65,535,000 us, which fits.
#include "runtime/delay.h"

#include <cstdint>

#include "platform/bios_calls.h"

namespace runtime {

namespace {

constexpr uint32_t MicrosecondsPerMs = 1000;

}  // namespace

void Delay(uint16_t ms) {
  bios::Wait(uint32_t(ms) * MicrosecondsPerMs);
}

}  // namespace runtime
