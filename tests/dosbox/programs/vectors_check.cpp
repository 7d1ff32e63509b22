// CHKVEC.EXE: the interrupt table before and after a run of VICTIM.EXE, which takes over the
// vectors that the run-time saves and ends through runtime::Terminate. VECTORS.TXT says how many
// of those vectors differ afterwards (none may) and what the victim reported while it ran.
#include "tests/dosbox/programs/dos_exec.h"
#include "tests/dosbox/programs/dos_file.h"
#include "tests/dosbox/programs/machine_probe.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

int main() {
  uint32_t before[dos_test::WatchedVectorCount];
  dos_test::ReadWatchedVectors(before);
  dos_test::ExecResult run = dos_test::RunProgram("VICTIM.EXE"_cp866, {});
  uint8_t changed = dos_test::ChangedVectors(before);

  dos_test::DosFile report("VECTORS.TXT"_cp866);
  report.WriteValue("started"_cp866, run.started);
  report.WriteValue("exit"_cp866, run.exitCode);
  report.WriteValue("changed"_cp866, changed);
  return 0;
}
