// What the decoder's tests share: bytes written as a string, and events that print readably when
// an expectation fails.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <span>
#include <string_view>

#include "platform/terminal/terminal_input.h"

namespace terminal {

inline std::span<const uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

inline void PrintTo(const TerminalEvent& event, std::ostream* out) {
  char line[64];
  switch (event.kind) {
    case TerminalEventKind::Key:
      std::snprintf(line, sizeof line, "key %02Xh/%02Xh flags %02Xh", event.key.character,
                    event.key.scanCode, event.key.shiftFlags);
      break;
    case TerminalEventKind::Mouse:
      std::snprintf(line, sizeof line, "mouse %u,%u buttons %u", event.mouse.x, event.mouse.y,
                    event.mouse.buttons);
      break;
    case TerminalEventKind::CtrlBreak:
      std::snprintf(line, sizeof line, "Ctrl+Break");
      break;
    case TerminalEventKind::Suspend:
      std::snprintf(line, sizeof line, "Ctrl+Z");
      break;
  }
  *out << line;
}

}  // namespace terminal
