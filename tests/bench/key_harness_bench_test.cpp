// The key harness: a program that reads keys and draws, fed the same events under DOSBox and on
// the emulated PC, gives the same snapshots, byte for byte, at every dump and at its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/bench/dosbox_session.h"
#include "tests/bench/emulated_harness.h"
#include "tests/dos/key_draw.h"

namespace {

struct HarnessCase {
  const char* name;
  std::vector<uint8_t> events;
  uint8_t endKind;  // 'X' with an exit code, or 'N' when the events ran out
  uint8_t exitCode;
};

std::vector<uint8_t> Events(std::initializer_list<std::vector<uint8_t>> records) {
  std::vector<uint8_t> bytes;
  for (const std::vector<uint8_t>& record : records)
    bytes.insert(bytes.end(), record.begin(), record.end());
  bytes.insert(bytes.end(), {0, 0, 0, 0});
  return bytes;
}

std::vector<uint8_t> Key(uint8_t character, uint8_t scan, uint8_t flags = 0) {
  return {1, character, scan, flags};
}
const std::vector<uint8_t> Dump = {2, 0, 0, 0};
const std::vector<uint8_t> Wait100 = {3, 100, 0, 0};
const std::vector<uint8_t> CtrlBreak = {4, 0, 0, 0};
const std::vector<uint8_t> Esc = Key(0x1B, 0x01);

class KeyHarnessBench : public testing::TestWithParam<HarnessCase> {};

TEST_P(KeyHarnessBench, DosboxAndTheEmulatedPcShowTheSameScreens) {
  bench::DosboxSession session;
  session.AddProgram("KVHARN.EXE");
  session.AddProgram("KEYDRAW.EXE");
  session.AddFile("KEYS.BIN", GetParam().events);
  ASSERT_TRUE(session.Run({"KVHARN.EXE KEYDRAW.EXE"})) << session.Error();
  std::vector<uint8_t> dos = session.ReadFile("SNAPS.BIN");
  std::vector<uint8_t> emulated =
      bench::RunWithEvents(GetParam().events, [] { dos_test::RunKeyDraw(); });

  ASSERT_GE(dos.size(), 8u);
  EXPECT_EQ(dos[dos.size() - 8], GetParam().endKind);
  EXPECT_EQ(dos[dos.size() - 7], GetParam().exitCode);
  ASSERT_EQ(dos.size(), emulated.size());
  for (size_t i = 0; i < dos.size(); ++i)
    ASSERT_EQ(int(dos[i]), int(emulated[i])) << "first difference at byte " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeyHarnessBench,
    testing::Values(HarnessCase{"KeysWithShiftFlagsAndWaits",
                                Events({Key('a', 0x1E), Dump, Key(0, 0x44), Key(0, 0x20, 0x08),
                                        Wait100, Key(0, 0x0F, 0x02), Dump, Esc}),
                                'X', 3},
                    HarnessCase{"EventsRunOutWhileItWaits", Events({Key('z', 0x2C), Dump}), 'N', 0},
                    HarnessCase{"CtrlBreakEndsItWith255", Events({Key('q', 0x10), CtrlBreak}), 'X',
                                255}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
