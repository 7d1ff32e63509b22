#include "runtime/termination.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/runtime.h"
#include "runtime/vectors.h"

namespace {

constexpr uint8_t TestProgramEntry = 3;

std::map<uint8_t, pc::FarPtr> ReadAllSaved() {
  std::map<uint8_t, pc::FarPtr> vectors;
  for (uint8_t number : {0x00, 0x02, 0x1B, 0x21, 0x23, 0x24, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39,
                         0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x75}) {
    vectors[number] = runtime::GetVector(number);
  }
  return vectors;
}

bool PassEverythingOn(pc::Regs&) {
  return false;
}

// Whatever the program or a child did to them, the vectors are as before the program when it ends.
TEST(Termination, PutsBackEverySavedVectorAndEndsWithTheExitCode) {
  emulated::Machine pc;
  std::map<uint8_t, pc::FarPtr> before = ReadAllSaved();
  emulated::RunResult result = pc.Run([&] {
    runtime::Start();
    // The run-time's own Ctrl+Break and Ctrl+C handlers are in.
    EXPECT_NE(runtime::GetVector(pc::CtrlBreakVector), before[pc::CtrlBreakVector]);
    EXPECT_NE(runtime::GetVector(pc::CtrlCVector), before[pc::CtrlCVector]);
    for (uint8_t number : {0x00, 0x24, 0x3F, 0x75})
      runtime::SetVector(number, {0x1234, 0x5678});
    // INT 21h is taken over by a hook that passes every call on, so DOS still ends the program.
    runtime::SetVector(
        pc::DosServicesVector,
        pc::BindHandlerEntry(TestProgramEntry, PassEverythingOn, before[pc::DosServicesVector]));
    runtime::Terminate(7);
  });
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 7);
  EXPECT_EQ(ReadAllSaved(), before);
}

TEST(Termination, SavedVectorOfAVectorNotSavedIsNull) {
  emulated::Machine pc;
  runtime::Start();
  EXPECT_TRUE(runtime::SavedVectorOf(pc::VideoBiosVector).IsNull());
  EXPECT_FALSE(runtime::SavedVectorOf(pc::DosServicesVector).IsNull());
}

}  // namespace
