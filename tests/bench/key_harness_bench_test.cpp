// The key harness: a program that reads keys and draws, fed the same script under DOSBox and on
// the emulated PC, shows the same screens, byte for byte, at every dump and at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bench/emulated_harness.h"
#include "tests/bench/harness_run.h"
#include "tests/dos/key_draw.h"

namespace {

struct HarnessCase {
  const char* name;
  const char* script;
  const char* endLine;  // the last line of the text
};

class KeyHarnessBench : public testing::TestWithParam<HarnessCase> {};

TEST_P(KeyHarnessBench, DosboxAndTheEmulatedPcShowTheSameScreens) {
  bench::HarnessRun dos = bench::RunUnderHarness(GetParam().script, "KEYDRAW.EXE");
  ASSERT_TRUE(dos.error.empty()) << dos.error;
  std::vector<uint8_t> emulated = bench::RunWithEvents(dos.events, [] { dos_test::RunKeyDraw(); });

  std::string dosText = bench::SnapshotsAsText(dos.snapshots);
  EXPECT_EQ(dosText, bench::SnapshotsAsText(emulated));
  EXPECT_EQ(dosText.substr(dosText.rfind("---")), std::string(GetParam().endLine) + "\n");
  EXPECT_EQ(dos.snapshots, emulated);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyHarnessBench,
    testing::Values(HarnessCase{"KeysWithShiftFlagsAndWaits",
                                "a dump F10 A-D wait 100 S-Tab C-Home \"Ж!\" dump Esc",
                                "--- exit 3"},
                    HarnessCase{"EventsRunOutWhileItWaits", "z dump", "--- exit none"},
                    HarnessCase{"CtrlBreakEndsItWith255", "q C-Break", "--- exit 255"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
