// The shell steps aside on MS-DOS: while the scanner runs, KELVORIN.EXE keeps only its resident
// part, its image waiting in DOSBox's XMS, in its EMS with XMS off, or in a file in TEMP with
// both off, and in memory when TEMP names no folder; on FreeDOS, with neither, in a file in TEMP
// on the diskette; the screens equal kelvorin-sim's, no swap file is left, and every vector is as
// before.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "programs/kelvorin_sim/simulation.h"
#include "tests/dosbox/freedos_session.h"
#include "tests/dosbox/harness_run.h"
#include "tests/dosbox/stack_margin.h"

namespace {

constexpr const char ScannerText[] =
    "MIRAVELT stand-in 1.0\r\nChar 02h\r\nChar 06h\r\nChecking drive\r\n"
    "Files checked: 3, infected: 0\r\n";
constexpr const char Script[] = "Tab Tab Tab Tab Enter dump Tab Tab Tab Tab Enter dump Esc";
// DOSBox's XMS with memsize=16, as run-in-dosbox sets it, before anyone takes some.
constexpr long DosboxXmsKb = 15168;
// What the shell may keep while the scanner runs, its image swapped out, and with nowhere to
// swap it.
constexpr long ResidentLimitBytes = 8 * 1024;
constexpr long InMemoryLimitBytes = 44 * 1024;

enum class Place { ExtendedMemory, ExpandedMemory, File, None };

struct PlaceCase {
  const char* name;
  std::vector<std::string> dosSettings;
  Place place;
};

// The script's screens on the real machine equal the emulated PC's with the same scanner.
void ExpectTheEmulatedPcsScreens(const dosbox_test::HarnessRun& dos, emulated::Profile profile) {
  sim::SimulationOptions options;
  options.profile = std::move(profile);
  options.scanner =
      sim::ScannerSetting{ScannerText, emulated::testing::ScannerOutput::StandardOutput, false};
  options.script = Script;
  sim::SimulationResult emulated = sim::Simulate(options);
  ASSERT_TRUE(emulated.scriptOk) << emulated.error;
  EXPECT_EQ(dosbox_test::SnapshotsAsText(dos.snapshots),
            dosbox_test::WithoutEmulatedRecords(emulated.output));
}

class DosboxSwap : public testing::TestWithParam<PlaceCase> {};

TEST_P(DosboxSwap, TheShellKeepsItsResidentPartAlone) {
  const PlaceCase& c = GetParam();
  dosbox_test::HarnessSetting setting;
  setting.scanner = dosbox_test::StandInScanner;
  setting.commands = {"MD TEMP",
                      c.place == Place::None ? "SET TEMP=C:\\GONE" : "SET TEMP=C:\\TEMP"};
  setting.dosSettings = c.dosSettings;
  setting.files = {"MEMORY.TXT", "VECTORS.TXT"};
  setting.folders = {"TEMP"};
  dosbox_test::HarnessRun dos = dosbox_test::RunUnderHarness(Script, "KELVORIN.EXE", setting);
  ASSERT_TRUE(dos.error.empty()) << dos.error;

  emulated::Profile dosbox;
  dosbox.mouse = emulated::MouseDriver::ThreeButtons;  // as DOSBox's driver answers
  ExpectTheEmulatedPcsScreens(dos, dosbox);

  std::map<std::string, long> memory = dosbox_test::FindingValues(dos.files["MEMORY.TXT"]);
  ASSERT_TRUE(memory.count("shell_block"));
  std::printf("%s: KELVORIN.EXE keeps %ld bytes while the scanner runs\n", c.name,
              memory["shell_block"]);
  // With nowhere to go the image stays: the shell keeps its code, data, stacks and heap up to
  // the highest block in use, and Check works as before.
  if (c.place == Place::None) {
    EXPECT_GT(memory["shell_block"], ResidentLimitBytes);
    EXPECT_LE(memory["shell_block"], InMemoryLimitBytes);
  } else {
    EXPECT_LE(memory["shell_block"], ResidentLimitBytes);
  }
  EXPECT_EQ(memory["xms_free_kb"] < DosboxXmsKb && memory["xms_free_kb"] > 0,
            c.place == Place::ExtendedMemory);
  // Handle 0 is the EMS driver's own, always open.
  EXPECT_EQ(memory["ems_handles"] > 1, c.place == Place::ExpandedMemory);
  EXPECT_EQ(memory["temp_files"], c.place == Place::File ? 1 : 0);
  EXPECT_TRUE(dos.listings["TEMP"].empty());
  EXPECT_EQ(dos.files["VECTORS.TXT"], "changed 0\r\n");  // every vector as before the shell ran
  dosbox_test::ExpectStackMargins(dos);
}

INSTANTIATE_TEST_SUITE_P(
    Places, DosboxSwap,
    testing::Values(PlaceCase{"ExtendedMemory", {}, Place::ExtendedMemory},
                    PlaceCase{"ExpandedMemoryWithoutXms", {"xms=false"}, Place::ExpandedMemory},
                    PlaceCase{"FileWithNeither", {"xms=false", "ems=false"}, Place::File},
                    PlaceCase{"NowhereWithTempMissing", {"xms=false", "ems=false"}, Place::None}),
    [](const auto& info) { return std::string(info.param.name); });

// FreeDOS's kernel, FreeCOM running the stand-in: the image goes to TEMP on the diskette.
TEST(FreedosSwap, TheImageWaitsInAFileOnTheDiskette) {
  std::string why = dosbox_test::FreedosSession::WhyNotRunnable();
  if (!why.empty()) GTEST_SKIP() << why;
  dosbox_test::HarnessSetting setting;
  setting.machine = dosbox_test::Machine::Freedos;
  setting.scanner = dosbox_test::StandInScanner;
  setting.commands = {"MD TEMP", "SET TEMP=A:\\TEMP"};
  setting.files = {"MEMORY.TXT", "VECTORS.TXT"};
  setting.folders = {"TEMP"};
  dosbox_test::HarnessRun dos = dosbox_test::RunUnderHarness(Script, "KELVORIN.EXE", setting);
  ASSERT_TRUE(dos.error.empty()) << dos.error;

  emulated::Profile freedos;  // the diskette's: no mouse driver, no XMS, no EMS
  freedos.mouse = emulated::MouseDriver::None;
  freedos.extendedMemoryKb = 0;
  freedos.expandedMemoryPages = 0;
  ExpectTheEmulatedPcsScreens(dos, freedos);

  std::map<std::string, long> memory = dosbox_test::FindingValues(dos.files["MEMORY.TXT"]);
  std::printf("FreeDOS: KELVORIN.EXE keeps %ld bytes while the scanner runs\n",
              memory["shell_block"]);
  EXPECT_GT(memory["shell_block"], 0);
  EXPECT_LE(memory["shell_block"], ResidentLimitBytes);
  EXPECT_EQ(memory["temp_files"], 1);
  EXPECT_TRUE(dos.listings["TEMP"].empty());
  EXPECT_EQ(dos.files["VECTORS.TXT"], "changed 0\r\n");
  dosbox_test::ExpectStackMargins(dos);
}

}  // namespace
