// Termination through DOS, INT 21h 4Ch with the exit code in AL. The call does not return; the
// loop after it only keeps the function's no-return promise on a platform where it might.
#include "runtime/termination.h"

#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/console.h"
#include "runtime/vectors.h"
#include "text/cp866_literal.h"
#include "text/short_string.h"

namespace runtime {

namespace {

using text::operator""_cp866;

// The decimal digits of `value`, without leading zeros.
text::ShortString<3> Decimal(uint8_t value) {
  uint8_t digits[3] = {};
  uint8_t count = 0;
  do {
    digits[count++] = uint8_t('0' + value % 10);
    value = uint8_t(value / 10);
  } while (value != 0);
  text::ShortString<3> result;
  while (count > 0)
    result.Append(digits[--count]);
  return result;
}

}  // namespace

void Terminate(uint8_t exitCode) {
  RestoreVectors();
  pc::Regs regs;
  regs.ax = uint16_t(0x4C00 | exitCode);
  pc::Interrupt(pc::DosServicesVector, regs);
  for (;;) {
  }
}

void RunError(uint8_t code) {
  console::Write("Runtime error "_cp866);
  console::WriteLine(Decimal(code));
  Terminate(code);
}

}  // namespace runtime
