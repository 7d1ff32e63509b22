// libFuzzer's entry for a child's output captured into the console window: the stand-in scanner
// writes the input's bytes through the output hook on an emulated PC, into a window and from a
// cursor that the input's first bytes choose. No cell outside the window may change, the cursor
// must end inside it, and every cell must be as the window's drawing rules make it
// (tests/support/console_window_model.h: wrapping, scrolling, CR, LF, BS, BEL, TAB, in 56h).
//
// Input: left, top, right, bottom (each taken into range), the cursor's column and row on the
// screen, a byte that chooses the DOS function (02h, 06h, 09h, 40h on handle 1 or 2) and the
// display (VGA in 25 or 50 rows, EGA in 43, MDA), then the output.
#include <cstddef>
#include <cstdint>
#include <string>

#include "launcher/captured_run.h"
#include "launcher/resident/console_window.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/testing/stand_in_scanner.h"
#include "runtime/runtime.h"
#include "tests/support/bios_calls.h"
#include "tests/support/console_window_model.h"
#include "tests/support/test_text.h"

namespace {

constexpr uint8_t Colour = 0x56;
constexpr size_t HeaderBytes = 7;
constexpr emulated::testing::ScannerOutput Functions[] = {
    emulated::testing::ScannerOutput::CharacterOutput,
    emulated::testing::ScannerOutput::DirectConsole, emulated::testing::ScannerOutput::String,
    emulated::testing::ScannerOutput::StandardOutput,
    emulated::testing::ScannerOutput::StandardError};

emulated::Profile Display(uint8_t choice) {
  emulated::Profile profile;
  switch (choice % 4) {
    case 1:
      profile.rows = 50;
      break;
    case 2:
      profile = emulated::Profile::Ega();
      profile.rows = 43;
      break;
    case 3:
      profile = emulated::Profile::Mda();
      break;
  }
  return profile;
}

bool Same(emulated::Cell a, emulated::Cell b) {
  return a.character == b.character && a.attribute == b.attribute;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < HeaderBytes) return 0;
  emulated::Machine pc{Display(uint8_t(data[6] / std::size(Functions)))};
  const uint8_t rows = pc.Rows();
  test_support::WindowRect window;
  window.left = uint8_t(1 + data[0] % 80);
  window.top = uint8_t(1 + data[1] % rows);
  window.right = uint8_t(window.left + data[2] % (81 - window.left));
  window.bottom = uint8_t(window.top + data[3] % (rows + 1 - window.top));
  uint8_t column = uint8_t(1 + data[4] % 80), row = uint8_t(1 + data[5] % rows);
  emulated::testing::ScannerOutput via = Functions[data[6] % std::size(Functions)];
  std::string output(reinterpret_cast<const char*>(data + HeaderBytes), size - HeaderBytes);

  runtime::Start();
  test_support::FillWithPattern(pc);
  test_support::SetHardwareCursor(column, row);
  test_support::ConsoleWindowModel before(pc, window, Colour, column, row);
  test_support::ConsoleWindowModel model = before;
  model.Put(test_support::DrawnBytes(output, via));
  emulated::testing::InstallStandInScanner(pc, output, via);
  if (launcher::RunCaptured(test_support::FromStd("MIRAVELT.EXE"), true, window.left, window.top,
                            window.right, window.bottom, Colour) != 0)
    __builtin_trap();

  for (uint8_t r = 1; r <= rows; ++r) {
    for (uint8_t c = 1; c <= 80; ++c) {
      emulated::Cell shown = pc.CellAt(c, r);
      if (!window.Holds(c, r) && !Same(shown, before.At(c, r))) __builtin_trap();
      if (!Same(shown, model.At(c, r))) __builtin_trap();
    }
  }
  const launcher::CaptureWindow& hook = launcher::ConsoleWindow;
  if (!window.Holds(uint8_t(hook.cursorColumn + 1), uint8_t(hook.cursorRow + 1))) __builtin_trap();
  if (pc.cursor().column != model.column || pc.cursor().row != model.row) __builtin_trap();
  return 0;
}
