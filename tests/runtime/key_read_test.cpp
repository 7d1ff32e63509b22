#include "runtime/key_read.h"

#include <gtest/gtest.h>

#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/runtime.h"
#include "tests/support/test_text.h"

namespace {

constexpr uint8_t F10Scan = 0x44;

class KeyReadTest : public testing::Test {
 protected:
  void SetUp() override { runtime::Start(); }
  emulated::Machine pc;
};

TEST_F(KeyReadTest, AnExtendedKeyReadsAsZeroThenItsScanCode) {
  pc.keyboard().Push(0, F10Scan);
  pc.keyboard().Push('a', 0x1E);
  EXPECT_EQ(runtime::ReadKey(), 0);
  // The scan code is pending although the BIOS buffer no longer holds the key.
  EXPECT_TRUE(runtime::KeyPressed());
  EXPECT_EQ(runtime::ReadKey(), F10Scan);
  EXPECT_EQ(runtime::ReadKey(), 'a');
  EXPECT_FALSE(runtime::KeyPressed());
}

TEST_F(KeyReadTest, CtrlCIsAnOrdinaryKeyAndDosCannotEndTheProgramWithIt) {
  pc.keyboard().Push(3, 0x2E);
  pc::Regs regs;
  pc::Interrupt(pc::CtrlCVector, regs);  // what DOS raises when it sees Ctrl+C
  EXPECT_EQ(runtime::ReadKey(), 3);
}

struct BreakCase {
  const char* name;
  bool duringTheRead;  // pressed while the read waits, or before it begins
};

class KeyReadBreak : public testing::TestWithParam<BreakCase> {};

TEST_P(KeyReadBreak, EndsWithCaretCAndExitCode255) {
  emulated::Machine pc;
  int calls = 0;
  if (GetParam().duringTheRead) {
    // Ctrl+Break once; later polls find nothing, and a read that kept waiting would end the run
    // without an exit code rather than hang.
    pc.keyboard().SetFeeder([&] {
      if (calls++ == 0) pc.keyboard().PressCtrlBreak();
      return calls < 100;
    });
  }
  bool readReturned = false;
  emulated::RunResult result = pc.Run([&] {
    runtime::Start();
    if (!GetParam().duringTheRead) {
      pc.keyboard().Push('x', 0x2D);
      pc.keyboard().PressCtrlBreak();
    }
    runtime::ReadKey();
    readReturned = true;
  });
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_FALSE(readReturned);
  EXPECT_EQ(test_support::TextAt(pc, 1, 1, 3), "^C ");
  EXPECT_EQ(pc.cursor().column, 1);
  EXPECT_EQ(pc.cursor().row, 2);
  EXPECT_TRUE(pc.keyboard().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Moments, KeyReadBreak,
                         testing::Values(BreakCase{"BeforeTheRead", false},
                                         BreakCase{"DuringTheRead", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
