// The whole shell on MS-DOS: KELVORIN.EXE under DOSBox, played the same scripts as on the
// emulated PC, shows the same screens, byte for byte, ends the same way, and leaves the
// interrupt vectors as it found them. The executions and
// sounds that only the emulated PC records are left out of the comparison.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "programs/kelvorin_sim/simulation.h"
#include "tests/dosbox/harness_run.h"
#include "tests/dosbox/stack_margin.h"

namespace {

struct ShellCase {
  const char* name;
  const char* script;
};

class DosboxShell : public testing::TestWithParam<ShellCase> {};

TEST_P(DosboxShell, KelvorinOnDosShowsWhatTheEmulatedPcShows) {
  dosbox_test::HarnessSetting setting;
  setting.files = {"VECTORS.TXT"};
  dosbox_test::HarnessRun dos =
      dosbox_test::RunUnderHarness(GetParam().script, "KELVORIN.EXE", setting);
  ASSERT_TRUE(dos.error.empty()) << dos.error;

  sim::SimulationOptions options;
  options.profile.mouse = emulated::MouseDriver::ThreeButtons;  // as DOSBox's driver answers
  options.profile.mousePointerDrawn = true;                     // as DOSBox's driver draws it
  options.script = GetParam().script;
  sim::SimulationResult emulated = sim::Simulate(options);
  ASSERT_TRUE(emulated.scriptOk) << emulated.error;
  EXPECT_EQ(dosbox_test::SnapshotsAsText(dos.snapshots),
            dosbox_test::WithoutEmulatedRecords(emulated.output));
  // Every way out puts back the vectors that the run-time saved, and INT 21h.
  EXPECT_EQ(dos.files["VECTORS.TXT"], "changed 0\r\n");
  dosbox_test::ExpectStackMargins(dos);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DosboxShell,
    testing::Values(ShellCase{"MainScreenAndClosingNotice", "dump Esc"},
                    ShellCase{"About", "Tab Tab Tab Enter dump Space dump Esc"},
                    ShellCase{"Advertisement", "Tab Tab Enter dump x dump Esc"},
                    ShellCase{"AboutAfterAnExtendedKey",
                              "Tab Tab Tab Enter F1 dump Tab Tab Tab Enter dump Esc"},
                    ShellCase{"DriveList", "F10 Down Down Down dump Enter dump Esc"},
                    ShellCase{"CtrlBreak", "Space dump C-Break"},
                    // The mouse through the harness's driver: a tap between two of the reader's
                    // polls, a click, a double click, a held button.
                    ShellCase{"TapTicksAnOption", "tap 10,12 dump Esc"},
                    ShellCase{"ClickAndDoubleClick", "click 10,13 dump F10 dclick 36,13 dump Esc"},
                    ShellCase{"HeldOnAnOption", "press 10,12 wait 600 release dump Esc"},
                    // DOSBox's pointer, drawn into video memory, on Check's shadow while Check is
                    // drawn again.
                    ShellCase{"ShadowUnderThePointer", "click 41,22 Tab Tab Tab Tab dump Esc"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
