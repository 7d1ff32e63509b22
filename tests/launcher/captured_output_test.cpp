// A child's output of any kind and amount, drawn through the hook: every byte value, lines of any
// length and a megabyte of mixed text and control codes, compared cell by cell with the drawing
// rules worked on a copy of the screen. Nothing outside the window may change.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "launcher/captured_run.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/stand_in_scanner.h"
#include "platform/pc.h"
#include "tests/launcher/launch_fixture.h"
#include "tests/support/bios_calls.h"
#include "tests/support/test_text.h"

namespace {

using launcher_test::LaunchTest;

constexpr uint8_t Colour = 0x56;
constexpr uint8_t Left = 21, Top = 6, Right = 50, Bottom = 12;  // 1-based, inclusive
constexpr uint8_t StartColumn = 30, StartRow = 9;

// The rules of captured output worked on a copy of the display, 1-based.
class WindowModel {
 public:
  explicit WindowModel(const emulated::Machine& pc) {
    for (uint8_t row = 1; row <= 25; ++row) {
      for (uint8_t column = 1; column <= 80; ++column)
        cells_.push_back(pc.CellAt(column, row));
    }
  }

  void Put(uint8_t c) {
    switch (c) {
      case 0x07:
        break;
      case 0x08:
        if (column > Left) At(--column, row) = {' ', Colour};
        break;
      case 0x09:
        for (int n = 8 - (column - Left) % 8; n > 0; --n)
          Draw(' ');
        break;
      case 0x0A:
        if (row < Bottom) {
          ++row;
        } else {
          Scroll();
        }
        break;
      case 0x0D:
        column = Left;
        break;
      default:
        Draw(c);
    }
  }

  emulated::Cell& At(uint8_t c, uint8_t r) { return cells_[(r - 1) * 80u + (c - 1)]; }

  uint8_t column = StartColumn;
  uint8_t row = StartRow;

 private:
  void Draw(uint8_t c) {
    At(column, row) = {c, Colour};
    if (column < Right) {
      ++column;
      return;
    }
    column = Left;
    if (row < Bottom) {
      ++row;
    } else {
      Scroll();
    }
  }

  void Scroll() {
    for (uint8_t r = Top; r <= Bottom; ++r) {
      for (uint8_t c = Left; c <= Right; ++c)
        At(c, r) = r < Bottom ? At(c, uint8_t(r + 1)) : emulated::Cell{' ', Colour};
    }
  }

  std::vector<emulated::Cell> cells_;
};

std::string EveryByte() {
  std::string bytes;
  for (int c = 0; c < 256; ++c)
    bytes += char(c);
  return bytes;
}

std::string LinesOfEveryLength() {
  std::string lines;
  for (int length : {0, 1, 7, 8, 9, 29, 30, 31, 59, 60, 61, 79, 80, 81, 210, 255, 256, 300}) {
    for (int i = 0; i < length; ++i)
      lines += char('a' + i % 26);
    lines += "\r\n";
  }
  return lines;
}

// Mostly text of the whole code page, with every control code that the rules know and a few
// they do not, as a scanner's report with progress marks would hold them.
std::string MixedMegabyte() {
  static const char controls[] = "\r\n\t\b\a\x01\x1B\x0C\x00";
  std::string bytes;
  uint32_t state = 12345;
  while (bytes.size() < 1u << 20) {
    state = state * 1103515245u + 12345u;
    uint8_t pick = uint8_t(state >> 16);
    bytes += pick < 16 ? controls[pick % (sizeof controls - 1)] : char(32 + (state >> 24) % 224);
  }
  return bytes;
}

class CapturedOutput : public LaunchTest {
 protected:
  CapturedOutput() {
    // A pattern that shows a cell moved or written outside the window.
    for (uint8_t row = 1; row <= 25; ++row) {
      for (uint8_t column = 1; column <= 80; ++column) {
        uint32_t at = pc::Linear(pc.VideoBase()) + ((row - 1) * 80u + (column - 1)) * 2;
        pc.memory().SetByte(at, uint8_t('!' + (row * 80 + column) % 90));
        pc.memory().SetByte(at + 1, 0x07);
      }
    }
    test_support::SetHardwareCursor(StartColumn, StartRow);
  }

  void RunAndCompare(const std::string& output, emulated::ScannerOutput via) {
    WindowModel model(pc);
    for (char c : output) {
      if (via != emulated::ScannerOutput::DirectConsole || uint8_t(c) != 0xFF)
        model.Put(uint8_t(c));
    }
    pc.InstallStandInScanner(output, via);
    ASSERT_EQ(launcher::RunCaptured(test_support::FromStd("MIRAVELT.EXE"), true, Left, Top, Right,
                                    Bottom, Colour),
              0);
    int wrong = 0;
    for (uint8_t row = 1; row <= 25; ++row) {
      for (uint8_t column = 1; column <= 80; ++column) {
        emulated::Cell want = model.At(column, row), got = pc.CellAt(column, row);
        if ((want.character != got.character || want.attribute != got.attribute) && ++wrong <= 5)
          ADD_FAILURE() << "cell " << int(column) << "," << int(row);
      }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(pc.cursor().column, model.column);
    EXPECT_EQ(pc.cursor().row, model.row);
  }
};

TEST_F(CapturedOutput, EveryByteValueThroughEachFunction) {
  for (emulated::ScannerOutput via :
       {emulated::ScannerOutput::CharacterOutput, emulated::ScannerOutput::DirectConsole,
        emulated::ScannerOutput::StandardOutput, emulated::ScannerOutput::StandardError}) {
    RunAndCompare(EveryByte(), via);
  }
}

TEST_F(CapturedOutput, LinesOfAnyLength) {
  RunAndCompare(LinesOfEveryLength(), emulated::ScannerOutput::StandardOutput);
  RunAndCompare(LinesOfEveryLength(), emulated::ScannerOutput::String);
}

TEST_F(CapturedOutput, AMegabyteOfMixedOutput) {
  RunAndCompare(MixedMegabyte(), emulated::ScannerOutput::StandardOutput);
}

}  // namespace
