// FLOOR.EXE: what drawing the stand-in scanner's megabyte costs with no DOS call at all: the
// output hook's own drawing steps called straight, over the same 4 KB at a time, in the window
// and colour of the shell's Check. FLOOR.TXT gets how long it took, to set beside the hook's.
#include <cstdint>

#include "launcher/resident/console_window.h"
#include "platform/bios_calls.h"
#include "tests/dosbox/programs/dos_file.h"
#include "tests/dosbox/programs/machine_probe.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

int main() {
  static uint8_t chunk[dos_test::TypicalChunkBytes];
  dos_test::FillTypicalChunk(chunk);
  launcher::ConsoleWindow = launcher::CaptureWindow{};  // the whole 80 x 25 screen
  launcher::ConsoleWindow.colour = 0x56;
  bios::SetCursor(0, 0);

  dos_test::TimedSpan span;
  for (uint16_t i = 0; i < dos_test::TypicalChunks; ++i) {
    launcher::BeginConsoleOutput();
    launcher::PutConsoleText(chunk, dos_test::TypicalChunkBytes);
    launcher::EndConsoleOutput();
  }
  uint32_t cyclesPerKb = span.KiloCycles();
  uint32_t ticks = span.Ticks();
  dos_test::DosFile timing("FLOOR.TXT"_cp866);
  timing.WriteValue("floor_cycles_per_kb"_cp866, cyclesPerKb);
  timing.WriteValue("floor_ticks"_cp866, ticks);
  return 0;
}
