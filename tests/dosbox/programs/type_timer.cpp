// TYPETIME.EXE: the same megabyte as the stand-in scanner's (its lines, 4 KB 256 times) in
// BIG.TXT, shown with DOS's own TYPE through the command interpreter; TYPETIME.TXT gets how many
// BIOS ticks that took, to set against the shell's hook drawing it.
#include <cstdint>

#include "tests/dosbox/programs/dos_exec.h"
#include "tests/dosbox/programs/dos_file.h"
#include "tests/dosbox/programs/machine_probe.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

int main() {
  {
    static uint8_t chunk[dos_test::TypicalChunkBytes];
    dos_test::FillTypicalChunk(chunk);
    dos_test::DosFile big("BIG.TXT"_cp866);
    for (uint16_t i = 0; i < dos_test::TypicalChunks; ++i)
      big.Write(chunk, dos_test::TypicalChunkBytes);
  }
  uint32_t start = dos_test::BiosTicks();
  dos_test::ExecResult run =
      dos_test::RunProgram("Z:\\COMMAND.COM"_cp866, " /C TYPE BIG.TXT"_cp866);
  uint32_t ticks = dos_test::BiosTicks() - start;
  dos_test::DosFile timing("TYPETIME.TXT"_cp866);
  timing.WriteValue("started"_cp866, run.started);
  timing.WriteValue("error"_cp866, run.error);
  timing.WriteValue("type_ticks"_cp866, ticks);
  return 0;
}
