// The drawing rules of a child's output in the console window (launcher/resident/console_window.h),
// worked on a copy of the 80-column display, for the tests and the fuzzer of captured output to
// compare the emulated PC's screen with. Coordinates are 1-based, inclusive, as RunCaptured takes
// them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/testing/stand_in_scanner.h"

namespace test_support {

struct WindowRect {
  uint8_t left = 1;
  uint8_t top = 1;
  uint8_t right = 80;
  uint8_t bottom = 25;

  bool Holds(uint8_t column, uint8_t row) const {
    return column >= left && column <= right && row >= top && row <= bottom;
  }
};

class ConsoleWindowModel {
 public:
  // The screen as `pc` shows it; the cursor where RunCaptured puts the hardware cursor at
  // (column, row): moved into the window.
  ConsoleWindowModel(const emulated::Machine& pc, WindowRect window, uint8_t colour, uint8_t column,
                     uint8_t row)
      : column(Clamped(column, window.left, window.right)),
        row(Clamped(row, window.top, window.bottom)),
        window_(window),
        colour_(colour) {
    for (uint8_t r = 1; r <= pc.Rows(); ++r) {
      for (uint8_t c = 1; c <= 80; ++c)
        cells_.push_back(pc.CellAt(c, r));
    }
  }

  void Put(uint8_t c) {
    switch (c) {
      case 0x07:
        break;
      case 0x08:
        if (column > window_.left) At(--column, row) = {' ', colour_};
        break;
      case 0x09:
        for (int n = 8 - (column - window_.left) % 8; n > 0; --n)
          Draw(' ');
        break;
      case 0x0A:
        if (row < window_.bottom) {
          ++row;
        } else {
          Scroll();
        }
        break;
      case 0x0D:
        column = window_.left;
        break;
      default:
        Draw(c);
    }
  }

  void Put(const std::string& bytes) {
    for (char c : bytes)
      Put(uint8_t(c));
  }

  emulated::Cell& At(uint8_t c, uint8_t r) { return cells_[(r - 1) * 80u + (c - 1)]; }

  uint8_t column;
  uint8_t row;

 private:
  static uint8_t Clamped(uint8_t value, uint8_t low, uint8_t high) {
    return value < low ? low : value > high ? high : value;
  }

  void Draw(uint8_t c) {
    At(column, row) = {c, colour_};
    if (column < window_.right) {
      ++column;
      return;
    }
    column = window_.left;
    if (row < window_.bottom) {
      ++row;
    } else {
      Scroll();
    }
  }

  void Scroll() {
    for (uint8_t r = window_.top; r <= window_.bottom; ++r) {
      for (uint8_t c = window_.left; c <= window_.right; ++c)
        At(c, r) = r < window_.bottom ? At(c, uint8_t(r + 1)) : emulated::Cell{' ', colour_};
    }
  }

  WindowRect window_;
  uint8_t colour_;
  std::vector<emulated::Cell> cells_;
};

// The bytes of the stand-in scanner's output that reach the window by `via`: 06h's FFh asks for
// input instead, and 09h stops at the first "$" (of an output short enough to go in one call).
inline std::string DrawnBytes(const std::string& output, emulated::testing::ScannerOutput via) {
  std::string drawn;
  for (char c : output) {
    if (via == emulated::testing::ScannerOutput::String && c == '$') break;
    if (via != emulated::testing::ScannerOutput::DirectConsole || uint8_t(c) != 0xFF) drawn += c;
  }
  return drawn;
}

// A pattern that shows a cell moved or written outside the window: no two neighbours alike.
inline void FillWithPattern(emulated::Machine& pc) {
  for (uint8_t row = 1; row <= pc.Rows(); ++row) {
    for (uint8_t column = 1; column <= 80; ++column) {
      uint32_t at = pc::Linear(pc.VideoBase()) + ((row - 1) * 80u + (column - 1)) * 2;
      pc.memory().SetByte(at, uint8_t('!' + (row * 80 + column) % 90));
      pc.memory().SetByte(at + 1, 0x07);
    }
  }
}

}  // namespace test_support
