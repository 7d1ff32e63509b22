// TYPETIME.EXE: the same megabyte as the stand-in scanner's (its lines, 4 KB 256 times) in
// BIG.TXT, shown with DOS's own TYPE through the command interpreter; TYPETIME.TXT gets how many
// BIOS ticks that took, to set against the shell's hook drawing it.
#include <cstdint>

#include "platform/pc.h"
#include "tests/dos/dos_exec.h"
#include "tests/dos/dos_file.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

namespace {

constexpr pc::FarPtr BiosTicks = pc::MakeFar(0x0040, 0x006C);
constexpr uint16_t ChunkBytes = 4096;
constexpr uint16_t Chunks = 256;

uint32_t Ticks() {
  return uint32_t(pc::PeekWord(BiosTicks + 2)) << 16 | pc::PeekWord(BiosTicks);
}

}  // namespace

int main() {
  {
    static uint8_t chunk[ChunkBytes];
    static const char line[] = "C:\\WORK\\REPORT.DOC\tOk\r\n";
    for (uint16_t i = 0; i < ChunkBytes; ++i)
      chunk[i] = uint8_t(line[i % (sizeof line - 1)]);
    dos_test::DosFile big("BIG.TXT"_cp866);
    for (uint16_t i = 0; i < Chunks; ++i)
      big.Write(chunk, ChunkBytes);
  }
  uint32_t start = Ticks();
  dos_test::ExecResult run =
      dos_test::RunProgram("Z:\\COMMAND.COM"_cp866, " /C TYPE BIG.TXT"_cp866);
  uint32_t ticks = Ticks() - start;
  dos_test::DosFile timing("TYPETIME.TXT"_cp866);
  timing.WriteValue("started"_cp866, run.started);
  timing.WriteValue("error"_cp866, run.error);
  timing.WriteValue("type_ticks"_cp866, ticks);
  return 0;
}
