// The mouse driver of INT 33h, functions 00h to 06h, and the vector that tells whether one is
// there at all.
#include <gtest/gtest.h>

#include "platform/emulated/machine.h"
#include "platform/emulated/rom.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"
#include "tests/support/bios_calls.h"

namespace {

using emulated::MouseButton;
using test_support::Call;

// Checks the emulated mouse from two sides: pc.mouse() plays the user's hand and shows the
// driver's state, while Call raises the interrupt as a program would and returns the registers. A
// profile picks the driver before the machine is built, so each kind of driver needs a machine of
// its own. Position, buttons, press counters and the show counter live in that machine and carry
// over from call to call, which makes the order of the calls within a test part of what it checks.
emulated::Profile WithMouse(emulated::MouseDriver driver) {
  emulated::Profile profile;
  profile.mouse = driver;
  return profile;
}

// The reset call is the probe: a driver answers FFFFh in AX and its button count in BX. The vector
// is checked first, because with a null one the call throws instead of returning.
TEST(MouseDriver, TheVectorAndTheResetSayWhatIsInstalled) {
  struct {
    const char* name;
    emulated::Profile profile;
    bool answers;
    uint16_t buttons;
  } const cases[] = {
      {"two buttons", WithMouse(emulated::MouseDriver::TwoButtons), true, 2},
      {"three buttons", WithMouse(emulated::MouseDriver::ThreeButtons), true, 3},
      {"a driver that reports FFFFh",
       [] {
         // Keeps the profile's default driver and changes only the count that reset reports, so
         // the FFFFh must come through BX as it is, not cut down to a real number of buttons.
         emulated::Profile profile;
         profile.mouseResetButtons = 0xFFFF;
         return profile;
       }(),
       true, 0xFFFF},
      {"no driver, a null vector", WithMouse(emulated::MouseDriver::None), false, 0},
      {"a bare IRET", WithMouse(emulated::MouseDriver::BareIret), false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    emulated::Machine pc{c.profile};
    pc::FarPtr vector = pc.memory().Vector(pc::MouseDriverVector);
    switch (c.profile.mouse) {
      case emulated::MouseDriver::None:
        EXPECT_TRUE(vector.IsNull());
        // A PC would run the interrupt table as code: the program looks before it calls.
        EXPECT_THROW(Call(pc::MouseDriverVector, {.ax = 0x0000}), emulated::UnemulatedCall);
        EXPECT_EQ(pc.mouse().ResetCount(), 0);
        // Leaves the switch and goes on to the next case, since the reset below would throw
        // through the null vector.
        continue;
      case emulated::MouseDriver::BareIret:
        EXPECT_EQ(pc.memory().Byte(vector), pc::IretOpcode);
        break;
      default:
        EXPECT_NE(pc.memory().Byte(vector), pc::IretOpcode);
        break;
    }
    // BX goes in as 1234h, a value no case reports, so an untouched register can be told from a
    // button count. At a bare IRET both AX = 0 and BX = 1234h must come back.
    pc::Regs reset = Call(pc::MouseDriverVector, {.ax = 0x0000, .bx = 0x1234});
    EXPECT_EQ(reset.ax, c.answers ? 0xFFFF : 0x0000);
    EXPECT_EQ(reset.bx, c.answers ? c.buttons : 0x1234);
    EXPECT_EQ(pc.mouse().ResetCount(), c.answers ? 1 : 0);
  }
}

// Show, a move off the centre and a full click come first, so that each thing the reset restores
// differs beforehand and a reset that does nothing would fail.
TEST(MouseDriver, ResetHidesCentresAndClearsTheCounters) {
  for (uint8_t rows : {25, 50}) {
    emulated::Profile profile;
    profile.rows = rows;
    emulated::Machine pc{profile};
    Call(pc::MouseDriverVector, {.ax = 0x0001});
    pc.mouse().MoveTo(8, 16);
    pc.mouse().Press(MouseButton::Left);
    pc.mouse().Release(MouseButton::Left);

    Call(pc::MouseDriverVector, {.ax = 0x0000});
    EXPECT_FALSE(pc.mouse().PointerShown());
    pc::Regs status = Call(pc::MouseDriverVector, {.ax = 0x0003});
    EXPECT_EQ(status.cx, 320);
    // The centre in pixels with 8 to a text row: 25 rows are 200 high and give 100, 50 rows are
    // 400 high and give 200. The column stays 320, half of 640.
    EXPECT_EQ(status.dx, rows * 4);
    EXPECT_EQ(Call(pc::MouseDriverVector, {.ax = 0x0005, .bx = 0}).bx, 0);
    EXPECT_EQ(Call(pc::MouseDriverVector, {.ax = 0x0006, .bx = 0}).bx, 0);
  }
}

// The steps run on one machine and build on each other. Counting from -1 after the reset, they
// lead to 0, 0, -1, -2, -1, 0 and back to -1; the pointer is shown only at 0.
TEST(MouseDriver, ShowAndHideKeepACounterThatShowCannotRaiseAboveZero) {
  emulated::Machine pc;
  Call(pc::MouseDriverVector, {.ax = 0x0000});
  struct {
    uint16_t function;
    bool shown;
  } const steps[] = {
      {0x0001, true},  {0x0001, true},                    // a second show is not counted
      {0x0002, false}, {0x0002, false}, {0x0001, false},  // two hides need two shows
      {0x0001, true},  {0x0000, false},                   // reset hides
  };
  for (const auto& step : steps) {
    Call(pc::MouseDriverVector, {.ax = step.function});
    EXPECT_EQ(pc.mouse().PointerShown(), step.shown) << "after function " << step.function;
  }
}

// A driver that draws its pointer: the cell under it inverted by the masks while it is shown,
// and put back as it was kept, even over what was written there since.
TEST(MouseDriver, ADrawnPointerKeepsTheCellUnderItAndPutsItBack) {
  emulated::Profile profile;
  profile.mousePointerDrawn = true;
  emulated::Machine pc{profile};
  auto cellAt = [&pc](uint8_t column, uint8_t row) {
    emulated::Cell cell = pc.CellAt(column, row);
    return uint16_t(cell.attribute << 8 | cell.character);
  };
  auto poke = [&pc](uint8_t column, uint8_t row, uint16_t cell) {
    pc.memory().SetWord(pc.VideoBase() + uint16_t(((row - 1) * 80 + column - 1) * 2), cell);
  };
  poke(41, 13, 0x10DF);  // under the pointer after the reset
  poke(3, 2, 0x9F41);
  Call(pc::MouseDriverVector, {.ax = 0x0000});
  EXPECT_EQ(cellAt(41, 13), 0x10DF) << "hidden after the reset";
  Call(pc::MouseDriverVector, {.ax = 0x0001});
  EXPECT_EQ(cellAt(41, 13), 0x67DF);  // 10h as DOSBox's driver shows it
  Call(pc::MouseDriverVector, {.ax = 0x0004, .cx = 2 * 8, .dx = 1 * 8});
  EXPECT_EQ(cellAt(41, 13), 0x10DF);
  EXPECT_EQ(cellAt(3, 2), 0x6041);  // blink and intensity cleared
  poke(3, 2, 0x1E42);               // the program writes under the shown pointer
  Call(pc::MouseDriverVector, {.ax = 0x0002});
  EXPECT_EQ(cellAt(3, 2), 0x9F41);  // the kept cell, not what was written
  pc.mouse().MoveToCell(5, 5);      // a move while hidden draws nothing
  EXPECT_EQ(cellAt(5, 5), 0x0720);
  Call(pc::MouseDriverVector, {.ax = 0x0001});
  EXPECT_EQ(cellAt(5, 5), 0x7020);
  Call(pc::MouseDriverVector, {.ax = 0x0000});
  EXPECT_EQ(cellAt(5, 5), 0x0720) << "the reset takes it out";
}

TEST(MouseDriver, WithoutTheDrawnPointerVideoMemoryIsNeverTouched) {
  emulated::Machine pc;
  Call(pc::MouseDriverVector, {.ax = 0x0000});
  Call(pc::MouseDriverVector, {.ax = 0x0001});
  pc.mouse().MoveToCell(5, 5);
  EXPECT_EQ(pc.CellAt(5, 5).attribute, 0x07);
  EXPECT_EQ(pc.CellAt(41, 13).attribute, 0x07);
}

TEST(MouseDriver, StatusGivesButtonsAndPosition) {
  emulated::Machine pc;
  // Cells count from 1 and are 8 pixels wide and high, so cell 11, 4 starts at (11 - 1) * 8 = 80
  // and (4 - 1) * 8 = 24.
  pc.mouse().MoveToCell(11, 4);
  EXPECT_EQ(Call(pc::MouseDriverVector, {.ax = 0x0003}).bx, 0);
  pc.mouse().Press(MouseButton::Left);
  pc.mouse().Press(MouseButton::Middle);
  pc::Regs status = Call(pc::MouseDriverVector, {.ax = 0x0003});
  // One bit for each button: left 1, right 2, middle 4. Left and middle give 5; after left is let
  // go and right pressed, 2 + 4 gives 6.
  EXPECT_EQ(status.bx, 0x05);
  EXPECT_EQ(status.cx, 80);
  EXPECT_EQ(status.dx, 24);
  pc.mouse().Release(MouseButton::Left);
  pc.mouse().Press(MouseButton::Right);
  EXPECT_EQ(Call(pc::MouseDriverVector, {.ax = 0x0003}).bx, 0x06);
  EXPECT_TRUE(pc.mouse().IsDown(MouseButton::Right));
  EXPECT_FALSE(pc.mouse().IsDown(MouseButton::Left));
}

// CX and DX are taken as signed: FFF8h is -8 and 8000h is -32768, so both end at 0 and not at the
// far edge. The largest position is the last pixel, 639 by 199, so 640 by 200 is already outside.
TEST(MouseDriver, SetPositionKeepsThePointerOnTheScreen) {
  struct {
    uint16_t cx, dx;
    uint16_t x, y;
  } const cases[] = {
      {100, 50, 100, 50},    {639, 199, 639, 199},   {640, 200, 639, 199},
      {9000, 400, 639, 199}, {0xFFF8, 0x8000, 0, 0},  // negative: the first pixel
  };
  emulated::Machine pc;
  for (const auto& c : cases) {
    Call(pc::MouseDriverVector, {.ax = 0x0004, .cx = c.cx, .dx = c.dx});
    pc::Regs status = Call(pc::MouseDriverVector, {.ax = 0x0003});
    EXPECT_EQ(status.cx, c.x) << c.cx;
    EXPECT_EQ(status.dx, c.y) << c.dx;
  }
}

// Each event happens at a different place, so the answers show which one was remembered. BX picks
// the button going in, 1 being the right one, and carries the count coming out.
TEST(MouseDriver, PressAndReleaseInfoCountSinceTheLastCall) {
  emulated::Machine pc;
  Call(pc::MouseDriverVector, {.ax = 0x0000});
  pc.mouse().MoveTo(16, 8);
  pc.mouse().Press(MouseButton::Right);
  pc.mouse().Press(MouseButton::Right);  // already down: not a press
  pc.mouse().MoveTo(24, 8);
  pc.mouse().Release(MouseButton::Right);
  pc.mouse().MoveTo(32, 40);
  pc.mouse().Press(MouseButton::Right);

  pc::Regs presses = Call(pc::MouseDriverVector, {.ax = 0x0005, .bx = 1});
  EXPECT_EQ(presses.ax, 0x02);  // the buttons down now
  EXPECT_EQ(presses.bx, 2);
  EXPECT_EQ(presses.cx, 32);  // where the last press was
  EXPECT_EQ(presses.dx, 40);
  pc::Regs again = Call(pc::MouseDriverVector, {.ax = 0x0005, .bx = 1});
  EXPECT_EQ(again.bx, 0);
  EXPECT_EQ(again.cx, 32);  // the place stays, the count is cleared

  pc::Regs releases = Call(pc::MouseDriverVector, {.ax = 0x0006, .bx = 1});
  EXPECT_EQ(releases.bx, 1);
  EXPECT_EQ(releases.cx, 24);
  EXPECT_EQ(releases.dx, 8);
  EXPECT_EQ(Call(pc::MouseDriverVector, {.ax = 0x0006, .bx = 1}).bx, 0);

  // The left button's counters are its own; no such button as 3.
  EXPECT_EQ(Call(pc::MouseDriverVector, {.ax = 0x0005, .bx = 0}).bx, 0);
  pc::Regs none = Call(pc::MouseDriverVector, {.ax = 0x0005, .bx = 3, .cx = 0x7777});
  EXPECT_EQ(none.bx, 0);
  EXPECT_EQ(none.ax, 0x02);
}

// Through a vector at a bare IRET; a null one is no code at all (above).
TEST(MouseDriver, WithoutADriverEveryCallChangesNothing) {
  emulated::Machine pc{WithMouse(emulated::MouseDriver::BareIret)};
  // A held button gives a working driver something to report, so unchanged registers can't come
  // from an idle mouse.
  pc.mouse().Press(MouseButton::Left);
  for (uint16_t function = 0; function <= 6; ++function) {
    pc::Regs in = {.ax = function, .bx = 0x1111, .cx = 0x2222, .dx = 0x3333};
    EXPECT_TRUE(test_support::SameRegs(Call(pc::MouseDriverVector, in), in)) << function;
  }
  EXPECT_EQ(pc.mouse().ResetCount(), 0);
}

TEST(MouseDriver, OtherFunctionsAreNotEmulated) {
  emulated::Machine pc;
  // 0100h has a zero low byte: the function is the whole of AX, and a driver that looked at AL
  // alone would take this for a reset.
  for (uint16_t function : {0x0007, 0x0021, 0x0100}) {
    pc::Regs in = {.ax = function, .bx = 0x1111, .cx = 0x2222, .dx = 0x3333};
    EXPECT_THROW(Call(pc::MouseDriverVector, in), emulated::UnemulatedCall) << function;
  }
}

}  // namespace
