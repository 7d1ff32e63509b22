// Termination through DOS (INT 21h 4Ch), after the vectors taken at start are put back.
#include "runtime/termination.h"

#include <cstdint>

#include "platform/dos_calls.h"
#include "runtime/console.h"
#include "runtime/vectors.h"
#include "text/cp866_literal.h"

namespace runtime {

namespace {

using text::operator""_cp866;

// The decimal digits of `value`, without leading zeros, each where the last one left the cursor.
void WriteDecimal(uint8_t value) {
  if (value >= 10) WriteDecimal(uint8_t(value / 10));
  console::Write(uint8_t('0' + value % 10));
}

}  // namespace

void Terminate(uint8_t exitCode) {
  RestoreVectors();
  dos::Exit(exitCode);
}

void RunError(uint8_t code) {
  // Kept in the data, not built on the stack at the call.
  static constexpr auto prefix = "Runtime error "_cp866;
  console::Write(prefix);
  WriteDecimal(code);
  console::WriteLine();
  Terminate(code);
}

}  // namespace runtime
