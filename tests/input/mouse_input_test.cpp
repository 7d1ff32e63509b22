/*
 * Drives the mouse module against an emulated PC and compares its answers with the state of the
 * emulated mouse. The machine has to exist first, then the run-time is started, and only then is
 * MainMouse constructed, since construction is where the driver is looked for. The tests cover
 * detection, cell and pixel conversion, pointer visibility, button counters and the answers given
 * without a driver.
 */
#include "input/mouse_input.h"

#include <gtest/gtest.h>

#include "platform/emulated/machine.h"
#include "runtime/runtime.h"

namespace {

using emulated::MouseButton;
using emulated::MouseDriver;

emulated::Profile WithMouse(MouseDriver driver) {
  emulated::Profile profile;
  profile.mouse = driver;
  return profile;
}

// A machine profile with the presence and button count that detection should report for it.
struct DetectCase {
  const char* name;
  emulated::Profile profile;
  bool present;
  uint8_t buttons;
};

class MouseDetection : public testing::TestWithParam<DetectCase> {};

TEST_P(MouseDetection, FindsTheDriverAndItsButtons) {
  emulated::Machine pc{GetParam().profile};
  runtime::Start();
  input::MouseInput& mouse = input::MainMouse.Construct();
  EXPECT_EQ(mouse.IsPresent(), GetParam().present);
  EXPECT_EQ(mouse.ButtonCount(), GetParam().buttons);
  EXPECT_FALSE(mouse.IsShown());
  // A driver found is reset once; an absent one is never called.
  EXPECT_EQ(pc.mouse().ResetCount(), GetParam().present ? 2 : 0);
}

// Makes the driver's reset answer with this value in BX, from which the button count is taken.
emulated::Profile ResetAnswering(uint16_t bx) {
  emulated::Profile profile;
  profile.mouseResetButtons = bx;
  return profile;
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, MouseDetection,
    testing::Values(DetectCase{"None", WithMouse(MouseDriver::None), false, 0},
                    DetectCase{"BareIret", WithMouse(MouseDriver::BareIret), false, 0},
                    DetectCase{"TwoButtons", WithMouse(MouseDriver::TwoButtons), true, 2},
                    DetectCase{"ThreeButtons", WithMouse(MouseDriver::ThreeButtons), true, 3},
                    // The low byte of BX: a driver answering FFFFh reads as 255 buttons.
                    DetectCase{"ResetAnswersFFFF", ResetAnswering(0xFFFF), true, 255}),
    [](const auto& info) { return std::string(info.param.name); });

// The machine is a member, so it is already built when SetUp starts the run-time and constructs
// the mouse on it.
class MouseInputTest : public testing::Test {
 protected:
  void SetUp() override {
    runtime::Start();
    mouse = &input::MainMouse.Construct();
  }
  emulated::Machine pc;
  // Points at the object held by MainMouse; the fixture does not own it.
  input::MouseInput* mouse = nullptr;
};

// A cell is 8 pixels each way and MoveTo goes to its last pixel: column 40 gives 40 * 8 - 1 = 319,
// row 13 gives 103. Dividing by 8 and adding 1 leads back to the cell.
TEST_F(MouseInputTest, CellsConvertToTheLastPixelAndBack) {
  mouse->MoveTo(40, 13);
  EXPECT_EQ(pc.mouse().X(), 319);
  EXPECT_EQ(pc.mouse().Y(), 103);
  uint8_t column = 0, row = 0;
  mouse->Position(column, row);
  EXPECT_EQ(column, 40);
  EXPECT_EQ(row, 13);
}

TEST_F(MouseInputTest, ShowAndHideDoNotNest) {
  mouse->Show();
  mouse->Show();
  EXPECT_TRUE(pc.mouse().PointerShown());
  mouse->Hide();
  EXPECT_FALSE(mouse->IsShown());
  EXPECT_FALSE(pc.mouse().PointerShown());
  mouse->Show();  // one Show is enough again: the driver's counter never went below its reset
  EXPECT_TRUE(pc.mouse().PointerShown());
}

TEST_F(MouseInputTest, InZoneOnlyWhileThePointerIsShown) {
  mouse->MoveTo(10, 5);
  EXPECT_FALSE(mouse->InZone(1, 1, 80, 25));
  mouse->Show();
  // Both corners belong to the zone, so a zone of one cell contains the pointer standing on it.
  // The two failing zones below begin one column and one row past it.
  EXPECT_TRUE(mouse->InZone(10, 5, 10, 5));
  EXPECT_TRUE(mouse->InZone(1, 1, 80, 25));
  EXPECT_FALSE(mouse->InZone(11, 5, 20, 5));
  EXPECT_FALSE(mouse->InZone(1, 6, 80, 25));
}

TEST_F(MouseInputTest, StatusAndTheCountersOfEachButton) {
  pc.mouse().MoveToCell(7, 3);
  pc.mouse().Press(MouseButton::Left);
  pc.mouse().Press(MouseButton::Middle);
  // The right button starts as true to prove that Status writes false for a button that is up.
  bool left = false, middle = false, right = true;
  uint8_t column = 0, row = 0;
  mouse->Status(left, middle, right, column, row);
  EXPECT_TRUE(left);
  EXPECT_TRUE(middle);
  EXPECT_FALSE(right);
  EXPECT_EQ(column, 7);
  EXPECT_EQ(row, 3);

  pc.mouse().MoveToCell(9, 4);
  pc.mouse().Release(MouseButton::Left);
  // The pointer has moved on to 9,4, but the press is still reported at 7,3, where it took place.
  EXPECT_EQ(mouse->PressInfo(0, column, row), 1);
  EXPECT_EQ(column, 7);
  EXPECT_EQ(row, 3);
  EXPECT_EQ(mouse->ReleaseInfo(0, column, row), 1);
  EXPECT_EQ(column, 9);
  EXPECT_EQ(row, 4);
  // The driver clears a counter with each call.
  EXPECT_EQ(mouse->ReleaseInfo(0, column, row), 0);
  // Button 2 is the middle one: pressed once above and never released.
  EXPECT_EQ(mouse->PressInfo(2, column, row), 1);
  EXPECT_EQ(mouse->ReleaseInfo(2, column, row), 0);
}

TEST(MouseInputWithoutDriver, AnswersNoAndLeavesPositionsAlone) {
  emulated::Machine pc{WithMouse(MouseDriver::None)};
  runtime::Start();
  input::MouseInput& mouse = input::MainMouse.Construct();
  mouse.Show();
  EXPECT_FALSE(mouse.IsShown());
  EXPECT_FALSE(mouse.InZone(1, 1, 80, 25));
  // Starting values that differ from the expected answers, so that a Status which wrote nothing
  // would fail. It gives cell 1,1 when there is no driver.
  bool left = true, middle = true, right = true;
  uint8_t column = 9, row = 9;
  mouse.Status(left, middle, right, column, row);
  EXPECT_FALSE(left || middle || right);
  EXPECT_EQ(column, 1);
  EXPECT_EQ(row, 1);
  // Set back to 9 because Position and ReleaseInfo, unlike Status, must leave the caller's
  // variables untouched here.
  column = row = 9;
  mouse.Position(column, row);
  EXPECT_EQ(column, 9);
  EXPECT_EQ(mouse.ReleaseInfo(0, column, row), 0);
  EXPECT_EQ(row, 9);
}

}  // namespace
