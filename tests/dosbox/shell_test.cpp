// The whole shell on MS-DOS: KELVORIN.EXE under DOSBox and on FreeDOS's kernel in QEMU, played
// the same scripts as on the emulated PC, shows the same screens, byte for byte, ends the same
// way, and leaves the interrupt vectors as it found them. The executions and sounds that only
// the emulated PC records are left out of the comparison. DOSBox has a mouse driver with three
// buttons, the FreeDOS diskette none.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "programs/kelvorin_sim/simulation.h"
#include "tests/dosbox/freedos_session.h"
#include "tests/dosbox/harness_run.h"
#include "tests/dosbox/stack_margin.h"

namespace {

struct ShellCase {
  const char* name;
  const char* script;
};

using dosbox_test::Machine;

class DosShell : public testing::TestWithParam<std::tuple<Machine, ShellCase>> {};

TEST_P(DosShell, KelvorinOnDosShowsWhatTheEmulatedPcShows) {
  auto [machine, shellCase] = GetParam();
  if (machine == Machine::Freedos) {
    std::string why = dosbox_test::FreedosSession::WhyNotRunnable();
    if (!why.empty()) GTEST_SKIP() << why;
  }
  dosbox_test::HarnessSetting setting;
  setting.machine = machine;
  setting.files = {"VECTORS.TXT"};
  dosbox_test::HarnessRun dos =
      dosbox_test::RunUnderHarness(shellCase.script, "KELVORIN.EXE", setting);
  ASSERT_TRUE(dos.error.empty()) << dos.error;

  sim::SimulationOptions options;
  options.profile.mouse = machine == Machine::Dosbox ? emulated::MouseDriver::ThreeButtons
                                                     : emulated::MouseDriver::None;
  options.profile.mousePointerDrawn = true;  // as DOSBox's driver draws it
  options.script = shellCase.script;
  sim::SimulationResult emulated = sim::Simulate(options);
  ASSERT_TRUE(emulated.scriptOk) << emulated.error;
  EXPECT_EQ(dosbox_test::SnapshotsAsText(dos.snapshots),
            dosbox_test::WithoutEmulatedRecords(emulated.output));
  // Every way out puts back the vectors that the run-time saved, and INT 21h.
  EXPECT_EQ(dos.files["VECTORS.TXT"], "changed 0\r\n");
  dosbox_test::ExpectStackMargins(dos);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, DosShell,
    testing::Combine(
        testing::Values(Machine::Dosbox, Machine::Freedos),
        testing::Values(ShellCase{"MainScreenAndClosingNotice", "dump Esc"},
                        ShellCase{"About", "Tab Tab Tab Enter dump Space dump Esc"},
                        ShellCase{"Advertisement", "Tab Tab Enter dump x dump Esc"},
                        ShellCase{"AboutAfterAnExtendedKey",
                                  "Tab Tab Tab Enter F1 dump Tab Tab Tab Enter dump Esc"},
                        ShellCase{"DriveList", "F10 Down Down Down dump Enter dump Esc"},
                        ShellCase{"CtrlBreak", "Space dump C-Break"})),
    [](const auto& info) {
      return std::string(dosbox_test::MachineName(std::get<0>(info.param))) +
             std::get<1>(info.param).name;
    });

// The mouse through the harness's driver in front of DOSBox's (the FreeDOS diskette has none): a
// tap between two of the reader's polls, a click, a double click, a held button; and DOSBox's
// pointer, drawn into video memory, on Check's shadow while Check is drawn again.
INSTANTIATE_TEST_SUITE_P(
    Mouse, DosShell,
    testing::Combine(testing::Values(Machine::Dosbox),
                     testing::Values(ShellCase{"TapTicksAnOption", "tap 10,12 dump Esc"},
                                     ShellCase{"ClickAndDoubleClick",
                                               "click 10,13 dump F10 dclick 36,13 dump Esc"},
                                     ShellCase{"HeldOnAnOption",
                                               "press 10,12 wait 600 release dump Esc"},
                                     ShellCase{"ShadowUnderThePointer",
                                               "click 41,22 Tab Tab Tab Tab dump Esc"})),
    [](const auto& info) {
      return std::string(dosbox_test::MachineName(std::get<0>(info.param))) +
             std::get<1>(info.param).name;
    });

}  // namespace
