// The key harness: a program that reads keys and draws, fed the same script under DOSBox and on
// the emulated PC, shows the same screens, byte for byte, at every dump and at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bench/dosbox_session.h"
#include "tests/bench/emulated_harness.h"
#include "tests/dos/key_draw.h"
#include "tools/dos-bench/snapshot_text.h"
#include "tools/script/event_file.h"
#include "tools/script/script.h"
#include "tools/script/snapshot_file.h"

namespace {

struct HarnessCase {
  const char* name;
  const char* script;
  const char* endLine;  // the last line of the text
};

std::string AsText(const std::vector<uint8_t>& snapshots) {
  auto records = script::ReadSnapshotFile(snapshots);
  EXPECT_TRUE(records.ok()) << records.error;
  return dos_bench::SnapshotText(records.value);
}

class KeyHarnessBench : public testing::TestWithParam<HarnessCase> {};

TEST_P(KeyHarnessBench, DosboxAndTheEmulatedPcShowTheSameScreens) {
  auto events = script::ParseScript(GetParam().script);
  ASSERT_TRUE(events.ok()) << events.error;
  auto keys = script::EncodeEventFile(events.value);
  ASSERT_TRUE(keys.ok()) << keys.error;

  bench::DosboxSession session;
  session.AddProgram("KVHARN.EXE");
  session.AddProgram("KEYDRAW.EXE");
  session.AddFile("KEYS.BIN", keys.value);
  ASSERT_TRUE(session.Run({"KVHARN.EXE KEYDRAW.EXE"})) << session.Error();
  std::vector<uint8_t> dos = session.ReadFile("SNAPS.BIN");
  std::vector<uint8_t> emulated = bench::RunWithEvents(keys.value, [] { dos_test::RunKeyDraw(); });

  std::string dosText = AsText(dos);
  EXPECT_EQ(dosText, AsText(emulated));
  EXPECT_EQ(dosText.substr(dosText.rfind("---")), std::string(GetParam().endLine) + "\n");
  EXPECT_EQ(dos, emulated);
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
