// The bytes that a terminal in raw mode sends for keys and the mouse (xterm's sequences, UTF-8
// text, SGR mouse reports), turned into what a PC's keyboard and mouse would give: BIOS
// keystrokes with their shift flags, and the mouse driver's position and buttons.
//
// The decoder has no clock. A sequence that is still partial waits for more bytes; the caller,
// who owns the clock, calls TimedOut() when none came for its Esc time (ESCDELAY). So Esc
// followed by x within that time is Alt+X, and a lone Esc is the Esc key only once the time is
// up.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/emulated/key_names.h"

namespace terminal {

// A sequence longer than this is no key or report that the decoder knows: it is dropped whole.
constexpr size_t MaxSequenceBytes = 32;

// Mouse buttons held, as the mouse driver's function 03h reports them in BX.
constexpr uint8_t LeftButton = 0x01;
constexpr uint8_t RightButton = 0x02;
constexpr uint8_t MiddleButton = 0x04;

// The mouse driver's virtual screen in text mode: 8 pixels a cell each way.
constexpr uint16_t PixelsPerCell = 8;

// Bytes that are no keys of the PC: the terminal's quit character, Ctrl+\, is Ctrl+Break; its
// suspend character, Ctrl+Z, stops kelvorin as it stops any program, so the PC never reads it.
constexpr uint8_t CtrlBreakByte = 0x1C;
constexpr uint8_t SuspendByte = 0x1A;

enum class TerminalEventKind : uint8_t { Key, Mouse, CtrlBreak, Suspend };

struct MouseState {
  uint16_t x = 0;  // pixels: (column - 1) * 8
  uint16_t y = 0;  // pixels: (row - 1) * 8
  uint8_t buttons = 0;

  bool operator==(const MouseState&) const = default;
};

struct TerminalEvent {
  TerminalEventKind kind = TerminalEventKind::Key;
  emulated::Keystroke key;  // Key
  MouseState mouse;         // Mouse: where it is and what it holds after the report

  bool operator==(const TerminalEvent&) const = default;
};

class TerminalInputDecoder {
 public:
  void Feed(std::span<const uint8_t> bytes);

  // No byte came for the Esc time while Pending(): a lone Esc is the Esc key, anything else that
  // waits is a cut sequence and goes.
  void TimedOut();

  bool Pending() const { return !partial_.empty() || skipping_; }

  // The events decoded since the last Take, oldest first.
  std::vector<TerminalEvent> Take();

  // A terminal whose charset is not UTF-8: each byte from 80h up is the code page 866 character
  // that `cp866OfByte` gives it (-1: none, the byte gives nothing).
  void SetEightBitCharacters(const std::array<int16_t, 128>& cp866OfByte);

 private:
  void Push(uint8_t byte);
  bool Skipped(uint8_t byte);
  void DecodePartial();

  // Bytes of a sequence that is not whole yet, fewer than MaxSequenceBytes.
  std::vector<uint8_t> partial_;
  // Inside an overlong sequence: its bytes are dropped up to its final byte.
  bool skipping_ = false;
  uint8_t buttons_ = 0;  // held across reports: a release names only its own button
  std::optional<std::array<int16_t, 128>> eightBit_;
  std::vector<TerminalEvent> events_;
};

}  // namespace terminal
