// The whole program played scripts of a user's events on the emulated PC, as kelvorin-sim plays
// them; every screen and closing line is compared with a golden text in golden/NAME.txt, in the
// golden form of tests/support/golden_screen.h. After a deliberate change of what the program
// shows, KELVORIN_UPDATE_GOLDEN=1 writes the goldens anew (and the change is reviewed in the diff).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "programs/kelvorin_sim/simulation.h"
#include "tests/support/golden_screen.h"

namespace {

// What the stand-in scanner writes: lines of a run, a tab, a bell, a long line that wraps.
constexpr const char ScannerOutput[] =
    "MIRAVELT 2.1  Anti-virus scanner\r\n"
    "Checking C:\\COMMAND.COM\tOk\r\n"
    "Checking C:\\GAMES\\TETRIS.EXE\tinfected: Yankee Doodle\a\r\n"
    "A line long enough to pass the right edge of the window and to carry on at the start of the "
    "next row.\r\n"
    "Files checked: 2, infected: 1\r\n";

struct Scenario {
  const char* name;
  const char* script;
  std::optional<emulated::testing::ScannerOutput> scanner =
      {};  // MIRAVELT.EXE on the drive, written so
  bool scannerWaits = false;
  bool withoutComspec = false;
  emulated::MouseDriver mouse = emulated::MouseDriver::TwoButtons;
  uint32_t heapBytes = emulated::Profile{}.heapBytes;
  uint8_t rows = 25;
  bool pointerDrawn = false;  // the mouse driver draws its pointer into video memory
  bool english = false;       // kelvorin --english
};

std::string GoldenPath(const char* name) {
  return std::string(KELVORIN_SCENARIOS_DIR) + "/golden/" + name + ".txt";
}

class ScenarioTest : public testing::TestWithParam<Scenario> {};

TEST_P(ScenarioTest, ShowsTheGoldenScreens) {
  const Scenario& scenario = GetParam();
  sim::SimulationOptions options;
  options.profile.mouse = scenario.mouse;
  options.profile.heapBytes = scenario.heapBytes;
  options.profile.rows = scenario.rows;
  options.profile.mousePointerDrawn = scenario.pointerDrawn;
  if (scenario.withoutComspec) options.profile.environment.clear();
  if (scenario.scanner) {
    options.scanner = sim::ScannerSetting{ScannerOutput, *scenario.scanner, scenario.scannerWaits};
  }
  options.script = scenario.script;
  options.english = scenario.english;
  sim::SimulationResult result = sim::Simulate(options);
  ASSERT_TRUE(result.scriptOk) << result.error;

  std::string shown = test_support::GoldenScreenText(result.output);
  std::string path = GoldenPath(scenario.name);
  if (std::getenv("KELVORIN_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << shown;
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream golden(path, std::ios::binary);
  ASSERT_TRUE(golden) << "no golden screen " << path;
  std::string expected{std::istreambuf_iterator<char>(golden), std::istreambuf_iterator<char>()};
  EXPECT_EQ(shown, expected);
}

using emulated::testing::ScannerOutput;

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScenarioTest,
    testing::Values(
        // The dialog as it starts, and the closing notice after Esc.
        Scenario{"start_and_exit", "dump Esc"},
        // The Exit button by the keyboard and by the mouse.
        Scenario{"exit_button", "S-Tab Enter"}, Scenario{"exit_by_click", "click 62,21"},
        Scenario{"about", "Tab Tab Tab dump Enter dump Space dump Esc"},
        Scenario{"about_by_click", "click 33,21 dump F1 dump Esc"},
        Scenario{"advertisement", "Tab Tab Enter dump x dump Esc"},
        // A key with two codes ends the screen with its first; its second stays with the
        // console input, so the next such screen ends at once and the dialog waits again.
        Scenario{"about_after_an_extended_key",
                 "Tab Tab Tab Enter F1 dump Tab Tab Tab Enter dump Esc"},
        Scenario{"advertisement_after_an_extended_key",
                 "Tab Tab Enter Down dump Tab Tab Enter dump Esc"},
        // The mouse after an extended key has closed the About box: a click ticks an option, and
        // the next About box still ends at once on the pending second code.
        Scenario{"click_after_an_extended_key",
                 "Tab Tab Tab Enter F1 click 10,12 dump click 33,21 dump Esc"},
        // A double click on the focused Exit, then Tab: the focus moves on, nothing ends.
        Scenario{"double_click_on_the_focused_exit",
                 "S-Tab dclick 62,21 Tab dump S-Tab dclick 62,21 click 10,12 dump Esc"},
        // A click held 150 ms on an option while the serial field has the focus: one tick.
        Scenario{"held_click_on_an_option",
                 "Tab press 10,12 wait 150 release dump Tab Tab Tab Tab Enter Esc",
                 ScannerOutput::StandardOutput},
        Scenario{"drive_list", "F10 dump Down Down Down dump Enter dump Esc"},
        // Options 1 and 9, five digits and drive C: into the command; the scanner's output
        // drawn live in 56h while it waits for a key.
        Scenario{"check_with_options",
                 "Space Down Down Down Down Down Down Down Down Space Tab \"12345\" "
                 "F10 Down Down Down Enter dump "
                 "Tab Tab Tab Tab Enter dump Enter dump Esc",
                 ScannerOutput::StandardOutput, true},
        Scenario{"check_all_off_through_09", "Tab Tab Tab Tab Enter dump Esc",
                 ScannerOutput::String},
        Scenario{"check_all_options_star",
                 "Space Down Space Down Space Down Space Down Space Down Space Down Space Down "
                 "Space Down Space Down Space F10 Enter Tab Tab Tab Tab Enter Esc",
                 ScannerOutput::CharacterOutput},
        // Faults: no scanner on the drive, no COMSPEC; the dialog comes back, nothing lost.
        Scenario{"check_without_scanner", "Space Tab Tab Tab Tab Enter dump Esc"},
        Scenario{"check_without_comspec", "Space Tab Tab Tab Tab Enter dump Esc",
                 ScannerOutput::StandardOutput, false, true},
        Scenario{"ctrl_break", "Space dump C-Break"},
        // Ctrl+Break while the scanner runs reaches the scanner, not the shell.
        Scenario{"ctrl_break_while_scanning",
                 "Space Tab Tab Tab Tab Enter C-Break dump Enter dump Esc",
                 ScannerOutput::StandardOutput, true},
        Scenario{"no_mouse", "Tab Tab Tab Enter Esc Esc", std::nullopt, false, false,
                 emulated::MouseDriver::None},
        // A driver's pointer drawn on Check's shadow while Check is drawn again, when the focus
        // comes (left there by a click) and when the dialog comes back after a Check (the
        // driver's reset puts it there in 43 rows): the shadow keeps the screen's colours.
        Scenario{.name = "shadow_under_the_pointer",
                 .script = "click 41,22 Tab Tab Tab Tab dump Esc",
                 .pointerDrawn = true},
        Scenario{.name = "shadow_under_the_pointer_after_check",
                 .script = "Tab Tab Tab Tab Enter dump Esc",
                 .rows = 43,
                 .pointerDrawn = true},
        // Room for the dialog but not for the screen copy of an action: the screen error.
        Scenario{"about_without_heap_for_the_screen_copy", "Tab Tab Tab Enter", std::nullopt, false,
                 false, emulated::MouseDriver::TwoButtons, 5120},
        // The English texts in the Russian ones' cells: the dialog with an option ticked and
        // digits typed, About, the advertisement, a Check's command, the closing notice.
        Scenario{.name = "english",
                 .script = "Space Tab \"123\" dump Tab Tab Enter dump x Tab Tab Enter dump x "
                           "Tab Tab Tab Tab Enter Esc",
                 .scanner = ScannerOutput::StandardOutput,
                 .english = true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
