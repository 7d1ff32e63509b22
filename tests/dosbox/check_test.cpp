// Check on MS-DOS: KELVORIN.EXE under DOSBox runs DOS's own command interpreter, which runs the
// DOS stand-in MIRAVELT.EXE; its output is drawn live in 56h by the shell's hook. The screens equal
// kelvorin-sim's with the same output from the emulated stand-in, the command tail the DOS
// scanner got equals the one the emulated DOS handed on, and the dialog comes back after faults.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "programs/kelvorin_sim/simulation.h"
#include "tests/dosbox/harness_run.h"
#include "tests/dosbox/stack_margin.h"

namespace {

// What the DOS stand-in writes, through 09h, 02h, 06h, 40h on handle 2 and 40h on handle 1.
constexpr const char ScannerText[] =
    "MIRAVELT stand-in 1.0\r\nChar 02h\r\nChar 06h\r\nChecking drive\r\n"
    "Files checked: 3, infected: 0\r\n";

// The tail of the last program the emulated DOS ran: the scanner's.
std::string ScannerTail(const std::string& output) {
  std::string tail;
  std::istringstream lines(output);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("--- exec \"MIRAVELT.EXE\" \"", 0) != 0) continue;
    tail = line.substr(25, line.size() - 26);
  }
  return tail;
}

struct CheckCase {
  const char* name;
  const char* script;
  bool scannerWaits;
};

class DosboxCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(DosboxCheck, DrawsTheScannerAndPassesItsCommandAsOnTheEmulatedPc) {
  dosbox_test::HarnessSetting setting;
  setting.scanner = dosbox_test::StandInScanner;
  if (GetParam().scannerWaits) setting.commands = {"SET SCANWAIT=1"};
  setting.files = {"KELVORIN.RPT", "MEMORY.TXT"};
  dosbox_test::HarnessRun dos =
      dosbox_test::RunUnderHarness(GetParam().script, "KELVORIN.EXE", setting);
  ASSERT_TRUE(dos.error.empty()) << dos.error;

  sim::SimulationOptions options;
  options.profile.mouse = emulated::MouseDriver::ThreeButtons;  // as DOSBox's driver answers
  options.scanner = sim::ScannerSetting{
      ScannerText, emulated::testing::ScannerOutput::StandardOutput, GetParam().scannerWaits};
  options.script = GetParam().script;
  sim::SimulationResult emulated = sim::Simulate(options);
  ASSERT_TRUE(emulated.scriptOk) << emulated.error;

  EXPECT_EQ(dosbox_test::SnapshotsAsText(dos.snapshots),
            dosbox_test::WithoutEmulatedRecords(emulated.output));
  ASSERT_TRUE(dos.files.count("KELVORIN.RPT"));
  EXPECT_EQ(dos.files["KELVORIN.RPT"], ScannerTail(emulated.output));
  // While the scanner runs, the shell keeps at most 44 KB, whether its image waits in DOSBox's
  // XMS (here) or stays (tests/dosbox/swap_test.cpp has each place).
  std::map<std::string, long> memory = dosbox_test::FindingValues(dos.files["MEMORY.TXT"]);
  ASSERT_TRUE(memory.count("shell_block"));
  long shellBlockBytes = memory["shell_block"];
  // The figures of platform/dos/README.md, from the real machine, against their limits.
  auto fileBytes = long(std::filesystem::file_size(KELVORIN_DOS_PROGRAMS "/KELVORIN.EXE"));
  std::printf("KELVORIN.EXE: %ld bytes; keeps %ld bytes while the scanner runs\n", fileBytes,
              shellBlockBytes);
  EXPECT_LE(fileBytes, 36 * 1024);
  EXPECT_GT(shellBlockBytes, 0);
  EXPECT_LE(shellBlockBytes, 44 * 1024);
  dosbox_test::ExpectStackMargins(dos);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DosboxCheck,
    testing::Values(
        CheckCase{"AllOptionsOff", "Tab Tab Tab Tab Enter dump Esc", false},
        // Options 1 and 9 and five digits; the window taken while the scanner waits for a key.
        CheckCase{"OptionsOneAndNineWithDigits",
                  "Space Down Down Down Down Down Down Down Down Space Tab \"12345\" "
                  "Tab Tab Tab Enter dump Enter dump Esc",
                  true},
        CheckCase{"AllTenOptionsAndDriveStar",
                  "Space Down Space Down Space Down Space Down Space Down Space Down Space Down "
                  "Space Down Space Down Space F10 Enter Tab Tab Tab Tab Enter dump Esc",
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// The command interpreter missing or unnamed, the scanner missing: the dialog comes back, and
// the next Check works.
struct FaultCase {
  const char* name;
  const char* setup;
  bool scannerThere;
};

class DosboxCheckFault : public testing::TestWithParam<FaultCase> {};

TEST_P(DosboxCheckFault, TheDialogComesBackAndTheNextCheckWorks) {
  dosbox_test::HarnessSetting setting;
  if (GetParam().scannerThere) setting.scanner = dosbox_test::StandInScanner;
  setting.commands = {GetParam().setup};
  setting.files = {"KELVORIN.RPT"};
  dosbox_test::HarnessRun dos = dosbox_test::RunUnderHarness(
      "Tab Tab Tab Tab Enter dump Tab Tab Tab Tab Enter dump Esc", "KELVORIN.EXE", setting);
  ASSERT_TRUE(dos.error.empty()) << dos.error;
  std::string text = dosbox_test::SnapshotsAsText(dos.snapshots);
  EXPECT_NE(text.find("* БЕТА ВЕРСИЯ *"), std::string::npos);
  EXPECT_EQ(text.substr(text.rfind("---")), "--- exit 0\n");
  EXPECT_FALSE(dos.files.count("KELVORIN.RPT"));  // no scanner ever ran
  dosbox_test::ExpectStackMargins(dos);
}

INSTANTIATE_TEST_SUITE_P(Faults, DosboxCheckFault,
                         testing::Values(FaultCase{"ComspecUnset", "SET COMSPEC=", true},
                                         FaultCase{"ComspecNamesAMissingFile",
                                                   "SET COMSPEC=C:\\NOWHERE.COM", true},
                                         FaultCase{"ScannerMissing", "REM", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The PIT's 1,193,182 Hz over 65536 a tick, at DOSBox's fixed 1,000,000 cycles a millisecond.
constexpr double CyclesPerTick = 65536.0 / 1193182.0 * 1e9;

// The cycles a byte of a megabyte's span, and its ticks, which must tell the same time: that is
// what makes the CPU's cycle count the PC's own time.
double CyclesPerByte(const std::string& findings, const std::string& name) {
  std::map<std::string, long> values = dosbox_test::FindingValues(findings);
  long kiloCycles = values[name + "_cycles_per_kb"];
  long ticks = values[name + "_ticks"];
  EXPECT_GT(kiloCycles, 0) << name;
  EXPECT_NEAR(double(kiloCycles) * 1024, ticks * CyclesPerTick, CyclesPerTick) << name;
  return double(kiloCycles) / 1024;
}

// A megabyte of scanner output drawn through the shell's hook, 4 KB a DOS call, and the same
// bytes drawn by the hook's drawing steps with no DOS call (FLOOR.EXE), in one DOSBox run.
TEST(ChildOutputTiming, AMegabyteThroughTheHookAndStraightIntoVideoMemory) {
  dosbox_test::HarnessSetting setting;
  setting.scanner = dosbox_test::StandInScanner;
  setting.programs = {"FLOOR.EXE"};
  setting.commands = {"SET SCANBIG=1"};
  setting.after = {"FLOOR.EXE"};
  setting.files = {"TIMING.TXT", "FLOOR.TXT"};
  dosbox_test::HarnessRun dos =
      dosbox_test::RunUnderHarness("Tab Tab Tab Tab Enter Esc", "KELVORIN.EXE", setting);
  ASSERT_TRUE(dos.error.empty()) << dos.error;
  double hook = CyclesPerByte(dos.files["TIMING.TXT"], "hook");
  double straight = CyclesPerByte(dos.files["FLOOR.TXT"], "floor");
  ASSERT_GT(straight, 0);
  // The figures the README gives.
  std::printf(
      "A megabyte of scanner output: %.1f cycles a byte through the hook, %.1f straight "
      "into video memory (%.2fx)\n",
      hook, straight, hook / straight);
  testing::Test::RecordProperty("hook_cycles_per_byte", int(hook + 0.5));
  testing::Test::RecordProperty("floor_cycles_per_byte", int(straight + 0.5));
  dosbox_test::ExpectStackMargins(dos);  // the hook's scrolling, a megabyte of it
}

}  // namespace

namespace {

// The stand-in ends with the exit code it is told; run straight by the harness, which keeps it.
TEST(StandInScanner, EndsWithTheChosenExitCode) {
  dosbox_test::HarnessSetting setting;
  setting.commands = {"SET SCANEXIT=7"};
  dosbox_test::HarnessRun dos =
      dosbox_test::RunUnderHarness("", dosbox_test::StandInScanner, setting);
  ASSERT_TRUE(dos.error.empty()) << dos.error;
  std::string text = dosbox_test::SnapshotsAsText(dos.snapshots);
  EXPECT_EQ(text.substr(text.rfind("---")), "--- exit 7\n");
}

}  // namespace
