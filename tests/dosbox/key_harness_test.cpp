// The key harness: a program that reads keys and draws, fed the same script under DOSBox and on
// the emulated PC, shows the same screens, byte for byte, at every dump and at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/dosbox/emulated_harness.h"
#include "tests/dosbox/harness_run.h"
#include "tests/dosbox/programs/key_draw.h"

namespace {

struct HarnessCase {
  const char* name;
  const char* script;
  const char* endLine;  // the last line of the text
};

class DosboxKeyHarness : public testing::TestWithParam<HarnessCase> {};

TEST_P(DosboxKeyHarness, DosboxAndTheEmulatedPcShowTheSameScreens) {
  dosbox_test::HarnessRun dos = dosbox_test::RunUnderHarness(GetParam().script, "KEYDRAW.EXE");
  ASSERT_TRUE(dos.error.empty()) << dos.error;
  std::vector<uint8_t> emulated =
      dosbox_test::RunWithEvents(dos.events, [] { dos_test::RunKeyDraw(); });

  std::string dosText = dosbox_test::SnapshotsAsText(dos.snapshots);
  EXPECT_EQ(dosText, dosbox_test::SnapshotsAsText(emulated));
  EXPECT_EQ(dosText.substr(dosText.rfind("---")), std::string(GetParam().endLine) + "\n");
  EXPECT_EQ(dos.snapshots, emulated);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DosboxKeyHarness,
    testing::Values(HarnessCase{"KeysWithShiftFlagsAndWaits",
                                "a dump F10 A-D wait 100 S-Tab C-Home \"Ж!\" dump Esc",
                                "--- exit 3"},
                    HarnessCase{"EventsRunOutWhileItWaits", "z dump", "--- exit none"},
                    HarnessCase{"CtrlBreakEndsItWith255", "q C-Break", "--- exit 255"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
