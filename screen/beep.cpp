/*
 * Hands one fixed pitch and length to the runtime's tone routine, keeping no state between calls.
 */
#include "screen/beep.h"

#include <cstdint>

#include "runtime/tone.h"

namespace screen {

namespace {

constexpr uint16_t BeepHz = 2000;
constexpr uint16_t BeepMs = 100;

}  // namespace

void Beep() {
  runtime::Tone(BeepHz, BeepMs);
}

}  // namespace screen
