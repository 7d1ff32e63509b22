// VICTIM.EXE: starts the run-time, points every vector that it saves somewhere else (INT 21h at a
// C++ handler that passes every call on), writes VICTIM.TXT with how many of them it changed, and
// ends through runtime::Terminate with exit code 5.
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/runtime.h"
#include "runtime/termination.h"
#include "runtime/vectors.h"
#include "tests/dosbox/programs/dos_file.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

namespace {

constexpr uint8_t TestProgramEntry = 3;
constexpr pc::FarPtr Elsewhere = {0x1234, 0xF000};

bool PassOn(pc::Regs&) {
  return false;
}

}  // namespace

int main() {
  runtime::Start();
  uint8_t changed = 0;
  runtime::SavedVector* saved = runtime::SavedVectors();
  for (uint8_t i = 0; i < runtime::SavedVectorCount; ++i) {
    uint8_t number = saved[i].number;
    // INT 21h must still reach DOS; the rest may point anywhere while nothing raises them.
    pc::FarPtr to = number == pc::DosServicesVector
                        ? pc::BindHandlerEntry(TestProgramEntry, PassOn, saved[i].address)
                        : Elsewhere;
    runtime::SetVector(number, to);
    changed += !(runtime::GetVector(number) == saved[i].address);
  }
  {
    dos_test::DosFile report("VICTIM.TXT"_cp866);
    report.WriteValue("changed"_cp866, changed);
  }
  runtime::Terminate(5);
}
