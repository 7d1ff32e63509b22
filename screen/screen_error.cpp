// "ScreenKit error: " and the message go to the console at its cursor, scrolling within the
// console window; then the normal termination, so that the saved vectors are put back.
#include "screen/screen_error.h"

#include "runtime/console.h"
#include "runtime/termination.h"
#include "text/cp866_literal.h"
#include "text/short_string.h"

namespace screen {

namespace {

using text::operator""_cp866;

text::TextView MessageOf(uint8_t code) {
  static constexpr auto noScreenMemory = "Not enough memory to initialize screen"_cp866;
  static constexpr auto inactiveScreen = "Cannot write to inactive screen"_cp866;
  static constexpr auto noCopyMemory = "Not enough memory for screen move/copy"_cp866;
  static constexpr auto unknown = "Unknown Error"_cp866;
  switch (code) {
    case ErrNoScreenMemory:
      return noScreenMemory;
    case ErrInactiveScreen:
      return inactiveScreen;
    case ErrNoCopyMemory:
      return noCopyMemory;
    default:
      return unknown;
  }
}

}  // namespace

void ScreenError(uint8_t code) {
  static constexpr auto prefix = "ScreenKit error: "_cp866;
  runtime::console::Write(prefix);
  runtime::console::WriteLine(MessageOf(code));
  runtime::Terminate(0);
}

}  // namespace screen
