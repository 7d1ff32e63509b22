// RunCaptured over the emulated DOS: the rectangle refused or taken, the cursor moved into it,
// the hook in force for the whole run and INT 21h put back afterwards, and the child's output
// drawn through each DOS output function.
#include "launcher/captured_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/resident/console_window.h"
#include "launcher/resident/output_hook.h"
#include "platform/emulated/dos_structures.h"
#include "platform/emulated/machine.h"
#include "platform/emulated/testing/screen_dump.h"
#include "platform/emulated/testing/stand_in_scanner.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/vectors.h"
#include "tests/launcher/launch_fixture.h"
#include "tests/support/bios_calls.h"
#include "tests/support/test_text.h"

namespace {

using launcher::RunCaptured;
using launcher_test::DosSpy;
using launcher_test::LaunchTest;
using test_support::AttrsAt;
using test_support::FromStd;
using test_support::TextAt;

constexpr uint8_t Colour = 0x56;

int16_t Capture(const std::string& command, uint8_t left, uint8_t top, uint8_t right,
                uint8_t bottom) {
  return RunCaptured(FromStd(command), true, left, top, right, bottom, Colour);
}

class CapturedRun : public LaunchTest {
 protected:
  // Every cell a blank in light grey, so that what a run draws is all that shows.
  void BlankDisplay() {
    for (uint32_t cell = 0; cell < 80u * 25; ++cell)
      pc.memory().SetWord(pc::Linear(pc.VideoBase()) + cell * 2, 0x0720);
  }
};

TEST_F(CapturedRun, ARefusedRectangleInstallsAndRunsNothing) {
  emulated::testing::InstallStandInScanner(pc, "x");
  test_support::SetHardwareCursor(3, 4);
  std::string screen = emulated::testing::DumpScreen(pc);
  pc::FarPtr dos = runtime::GetVector(pc::DosServicesVector);
  struct Case {
    uint8_t left, top, right, bottom;
  };
  for (Case c : {Case{10, 5, 9, 20}, Case{1, 5, 80, 4}, Case{0, 1, 80, 25}, Case{1, 0, 80, 25}}) {
    launcher::ConsoleWindow = launcher::CaptureWindow{};
    launcher::ConsoleWindow.colour = 0x77;
    EXPECT_EQ(Capture("MIRAVELT.EXE", c.left, c.top, c.right, c.bottom), launcher::ErrBadWindow);
    EXPECT_EQ(launcher::ConsoleWindow.colour, 0x77);
  }
  EXPECT_TRUE(record.Executions().empty());
  EXPECT_TRUE(DosSpy::ProgramResizes().empty());
  EXPECT_EQ(runtime::GetVector(pc::DosServicesVector), dos);
  EXPECT_EQ(emulated::testing::DumpScreen(pc), screen);
}

// Output starts where the hardware cursor stood, moved into the rectangle when it was outside.
TEST_F(CapturedRun, TheCursorIsMovedIntoTheWindow) {
  emulated::testing::InstallStandInScanner(pc, "X");
  struct Case {
    uint8_t column, row;
    uint8_t drawnColumn, drawnRow;
  };
  for (Case c : {Case{20, 10, 20, 10}, Case{5, 3, 10, 5}, Case{60, 3, 40, 5}, Case{5, 22, 10, 20},
                 Case{60, 12, 40, 12}}) {
    BlankDisplay();
    test_support::SetHardwareCursor(c.column, c.row);
    EXPECT_EQ(Capture("MIRAVELT.EXE", 10, 5, 40, 20), 0);
    EXPECT_EQ(pc.CellAt(c.drawnColumn, c.drawnRow).character, 'X') << int(c.column);
    EXPECT_EQ(pc.CellAt(c.drawnColumn, c.drawnRow).attribute, Colour) << int(c.column);
  }
}

TEST_F(CapturedRun, EachOutputFunctionIsDrawnAndNoneReachesDos) {
  for (emulated::testing::ScannerOutput via :
       {emulated::testing::ScannerOutput::CharacterOutput,
        emulated::testing::ScannerOutput::DirectConsole, emulated::testing::ScannerOutput::String,
        emulated::testing::ScannerOutput::StandardOutput,
        emulated::testing::ScannerOutput::StandardError}) {
    emulated::testing::StandInScanner& scanner =
        emulated::testing::InstallStandInScanner(pc, "AB\r\nC", via);
    BlankDisplay();
    test_support::SetHardwareCursor(1, 1);
    DosSpy::calls.clear();
    EXPECT_EQ(Capture("MIRAVELT.EXE /X", 1, 1, 80, 25), 0);
    EXPECT_EQ(scanner.Tails(), std::vector<std::string>{" /X"});
    EXPECT_EQ(TextAt(pc, 1, 1, 2) + TextAt(pc, 1, 2, 1), "ABC") << int(via);
    EXPECT_EQ(AttrsAt(pc, 1, 1, 2) + AttrsAt(pc, 1, 2, 1), "565656") << int(via);
    EXPECT_EQ(pc.cursor().column, 2);
    EXPECT_EQ(pc.cursor().row, 2);
    for (const pc::Regs& call : DosSpy::calls) {
      bool output = call.AH() == 0x02 || call.AH() == 0x06 || call.AH() == 0x09 ||
                    (call.AH() == 0x40 && (call.bx == 1 || call.bx == 2));
      EXPECT_FALSE(output) << std::hex << call.ax;
    }
  }
}

// The interpreter's own message for a program it cannot find is drawn like any output.
TEST_F(CapturedRun, AMissingProgramIsReportedInTheWindow) {
  test_support::SetHardwareCursor(1, 1);
  EXPECT_EQ(Capture("NOSUCH.EXE", 1, 1, 80, 25), 0);
  EXPECT_EQ(TextAt(pc, 1, 1, 24), "Bad command or file name");
  EXPECT_EQ(pc.CellAt(24, 1).attribute, Colour);
  EXPECT_EQ(pc.cursor().row, 2);
}

// The hook answers the child's console calls and passes the rest to the INT 21h of the program's
// start-up, the spy here; afterwards INT 21h is what RunCaptured found, here DOS itself.
TEST_F(CapturedRun, TheHookChainsToTheStartUpVectorAndThePreviousOneComesBack) {
  runtime::SetVector(pc::DosServicesVector, dosEntry);
  DosSpy::refuseFileWrites = true;
  pc::FarPtr inChild;
  const std::vector<pc::Regs> passedOn = {{.ax = 0x4000, .bx = 5, .cx = 2, .dx = 0x10},
                                          {.ax = 0x0600, .dx = 0x00FF}};
  Register("C:\\PASSON.EXE", [&](uint16_t psp) {
    inChild = runtime::GetVector(pc::DosServicesVector);
    uint16_t image = uint16_t(psp + pc::PspParagraphs);
    pc::PokeWord(pc::MakeFar(image, 0x10), 'h' | 'i' << 8);
    pc::Regs write = {.ax = 0x4000, .bx = 1, .cx = 2, .dx = 0x10, .ds = image};
    pc::Interrupt(pc::DosServicesVector, write);
    for (pc::Regs call : passedOn) {
      call.ds = image;
      pc::Interrupt(pc::DosServicesVector, call);
    }
  });
  test_support::SetHardwareCursor(1, 1);
  EXPECT_EQ(Capture("PASSON.EXE", 1, 1, 80, 25), 0);
  EXPECT_EQ(inChild, pc.HandlerEntryAddress(launcher::OutputHookEntry));
  EXPECT_EQ(TextAt(pc, 1, 1, 2), "hi");
  std::vector<pc::Regs> seen;
  for (const pc::Regs& call : DosSpy::calls) {
    if (call.AH() == 0x40 || call.AH() == 0x06) seen.push_back(call);
  }
  ASSERT_EQ(seen.size(), passedOn.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].ax, passedOn[i].ax);
    EXPECT_EQ(seen[i].bx, passedOn[i].bx);
    EXPECT_EQ(seen[i].cx, passedOn[i].cx);
    EXPECT_EQ(seen[i].dx, passedOn[i].dx);
  }
  EXPECT_EQ(runtime::GetVector(pc::DosServicesVector), dosEntry);
}

}  // namespace
