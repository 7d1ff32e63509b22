// CHKVEC.EXE: the interrupt table before and after a run of VICTIM.EXE, which takes over the
// vectors that the run-time saves and ends through runtime::Terminate. VECTORS.TXT says how many
// of those vectors differ afterwards (none may) and what the victim reported while it ran.
#include "platform/pc.h"
#include "runtime/vectors.h"
#include "tests/dos/dos_exec.h"
#include "tests/dos/dos_file.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

namespace {

constexpr uint8_t Saved[] = {0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37,
                             0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75};

uint32_t VectorAt(uint8_t number) {
  pc::FarPtr entry = pc::MakeFar(0, uint16_t(number * 4));
  return uint32_t(pc::PeekWord(entry + 2)) << 16 | pc::PeekWord(entry);
}

}  // namespace

int main() {
  uint32_t before[sizeof Saved];
  for (uint8_t i = 0; i < sizeof Saved; ++i)
    before[i] = VectorAt(Saved[i]);
  dos_test::ExecResult run = dos_test::RunProgram("VICTIM.EXE"_cp866, {});
  uint8_t changed = 0;
  for (uint8_t i = 0; i < sizeof Saved; ++i)
    changed += VectorAt(Saved[i]) != before[i];

  dos_test::DosFile report("VECTORS.TXT"_cp866);
  report.WriteValue("started"_cp866, run.started);
  report.WriteValue("exit"_cp866, run.exitCode);
  report.WriteValue("changed"_cp866, changed);
  return 0;
}
