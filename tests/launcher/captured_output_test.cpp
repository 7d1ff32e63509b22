// A child's output of any kind and amount, drawn through the hook: every byte value, lines of any
// length and a megabyte of mixed text and control codes, compared cell by cell with the drawing
// rules worked on a copy of the screen. Nothing outside the window may change.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "launcher/captured_run.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/testing/stand_in_scanner.h"
#include "platform/pc.h"
#include "tests/launcher/launch_fixture.h"
#include "tests/support/bios_calls.h"
#include "tests/support/console_window_model.h"
#include "tests/support/test_text.h"

namespace {

using launcher_test::LaunchTest;

constexpr uint8_t Colour = 0x56;
constexpr test_support::WindowRect Window = {21, 6, 50, 12};
constexpr uint8_t StartColumn = 30, StartRow = 9;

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
  explicit CapturedOutput(emulated::Profile profile = {}) : LaunchTest(std::move(profile)) {
    test_support::FillWithPattern(pc);
    test_support::SetHardwareCursor(StartColumn, StartRow);
  }

  void RunAndCompare(const std::string& output, emulated::testing::ScannerOutput via,
                     test_support::WindowRect window = Window) {
    test_support::ConsoleWindowModel model(pc, window, Colour, StartColumn, StartRow);
    model.Put(test_support::DrawnBytes(output, via));
    emulated::testing::InstallStandInScanner(pc, output, via);
    ASSERT_EQ(launcher::RunCaptured(test_support::FromStd("MIRAVELT.EXE"), true, window.left,
                                    window.top, window.right, window.bottom, Colour),
              0);
    int wrong = 0;
    for (uint8_t row = 1; row <= pc.Rows(); ++row) {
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
  for (emulated::testing::ScannerOutput via : {emulated::testing::ScannerOutput::CharacterOutput,
                                               emulated::testing::ScannerOutput::DirectConsole,
                                               emulated::testing::ScannerOutput::StandardOutput,
                                               emulated::testing::ScannerOutput::StandardError}) {
    RunAndCompare(EveryByte(), via);
  }
}

TEST_F(CapturedOutput, LinesOfAnyLength) {
  RunAndCompare(LinesOfEveryLength(), emulated::testing::ScannerOutput::StandardOutput);
  RunAndCompare(LinesOfEveryLength(), emulated::testing::ScannerOutput::String);
}

TEST_F(CapturedOutput, AMegabyteOfMixedOutput) {
  RunAndCompare(MixedMegabyte(), emulated::testing::ScannerOutput::StandardOutput);
}

// Cells go straight into video memory: on each display they must land where its BIOS would put
// them, in its segment (B000h on an MDA) and down to its last row, which the window reaches.
struct Display {
  const char* name;
  emulated::Profile profile;
};

void PrintTo(const Display& display, std::ostream* out) {
  *out << display.name;
}

class CapturedOutputOnEachDisplay : public CapturedOutput,
                                    public testing::WithParamInterface<Display> {
 protected:
  CapturedOutputOnEachDisplay() : CapturedOutput(GetParam().profile) {}
};

TEST_P(CapturedOutputOnEachDisplay, TheWholeDisplayAsTheWindow) {
  test_support::WindowRect display = {1, 1, 80, pc.Rows()};
  RunAndCompare(LinesOfEveryLength() + EveryByte(),
                emulated::testing::ScannerOutput::StandardOutput, display);
}

TEST_P(CapturedOutputOnEachDisplay, AWindowOnTheBottomRows) {
  test_support::WindowRect bottom = {11, uint8_t(pc.Rows() - 3), 70, pc.Rows()};
  RunAndCompare(LinesOfEveryLength(), emulated::testing::ScannerOutput::CharacterOutput, bottom);
}

emulated::Profile WithRows(emulated::Profile profile, uint8_t rows) {
  profile.rows = rows;
  return profile;
}

INSTANTIATE_TEST_SUITE_P(Displays, CapturedOutputOnEachDisplay,
                         testing::Values(Display{"Vga25", emulated::Profile::Vga()},
                                         Display{"Vga50", WithRows(emulated::Profile::Vga(), 50)},
                                         Display{"Ega43", WithRows(emulated::Profile::Ega(), 43)},
                                         Display{"Mda", emulated::Profile::Mda()},
                                         Display{"Cga", emulated::Profile::Cga()}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
