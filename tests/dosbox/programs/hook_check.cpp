// HOOK21.EXE: a C++ handler on INT 21h, as the shell's output hook will be, while WRITER.EXE
// runs: it takes the child's console writes (02h, 06h, 09h, 40h on handles 1 and 2) into a
// buffer and passes every other call on, the child's exit among them. HOOK.TXT gets what it saw
// and the child's exit code.
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/vectors.h"
#include "tests/dosbox/programs/dos_exec.h"
#include "tests/dosbox/programs/dos_file.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

namespace {

constexpr uint8_t HookEntry = 2;

text::ShortString<64> seen;
uint16_t passedOn = 0;

// The bytes from `from` up to `bytes` of them or the `stop` character, whichever comes first.
constexpr int NoStop = -1;

void TakeFar(pc::FarPtr from, uint16_t bytes, int stop) {
  for (uint16_t i = 0; i < bytes; ++i) {
    uint8_t c = pc::PeekByte(from + i);
    if (c == stop) return;
    seen.Append(c);
  }
}

bool Hook(pc::Regs& regs) {
  switch (regs.AH()) {
    case 0x02:
      seen.Append(regs.DL());
      return true;
    case 0x06:
      if (regs.DL() == 0xFF) break;  // that is input
      seen.Append(regs.DL());
      return true;
    case 0x09:
      TakeFar(pc::MakeFar(regs.ds, regs.dx), 0xFFFF, '$');
      return true;
    case 0x40:
      if (regs.bx != 1 && regs.bx != 2) break;
      TakeFar(pc::MakeFar(regs.ds, regs.dx), regs.cx, NoStop);
      regs.ax = regs.cx;
      regs.SetCarry(false);
      return true;
  }
  ++passedOn;
  return false;
}

}  // namespace

int main() {
  pc::FarPtr dos = runtime::GetVector(pc::DosServicesVector);
  runtime::SetVector(pc::DosServicesVector, pc::BindHandlerEntry(HookEntry, Hook, dos));
  dos_test::ExecResult run = dos_test::RunProgram("WRITER.EXE"_cp866, {});
  runtime::SetVector(pc::DosServicesVector, dos);

  dos_test::DosFile report("HOOK.TXT"_cp866);
  report.Write("seen "_cp866);
  report.WriteLine(seen);
  report.WriteValue("started"_cp866, run.started);
  report.WriteValue("exit"_cp866, run.exitCode);
  report.WriteValue("passed"_cp866, passedOn);
  return 0;
}
