// The cursor of a screen: the hardware cursor on the display-bound screen, shapes by the cell
// height of each adapter, and a remembered cursor on an off-screen screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/bios_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/console.h"
#include "screen/screen_kit.h"
#include "screen/text_screen.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/bios_calls.h"

namespace {

using screen::MainScreen;
using screen::TextScreen;

void SetHardwareShape(uint16_t cx) {
  bios::SetCursorShape(cx);
}

struct ShapeCase {
  const char* name;
  emulated::Profile profile;
  uint8_t startTop;  // the BIOS's shape at start, which binding reads
  uint8_t startBottom;
  uint16_t cellHeight;       // on the display-bound screen
  uint16_t offScreenHeight;  // on any other screen
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

emulated::Profile Vga50Rows() {
  emulated::Profile profile;
  profile.rows = 50;
  return profile;
}

class CursorShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(CursorShapes, FollowTheCellHeight) {
  const ShapeCase& c = GetParam();
  emulated::Machine pc{c.profile};
  screen::StartThroughScreenKit();
  EXPECT_EQ(MainScreen->CursorTop(), c.startTop);
  EXPECT_EQ(MainScreen->CursorBottom(), c.startBottom);

  uint16_t h = c.cellHeight;
  EXPECT_EQ(MainScreen->CursorCellHeight(), h);
  MainScreen->CursorNormal();
  EXPECT_EQ(pc.cursor().top, h - 3);
  EXPECT_EQ(pc.cursor().bottom, h - 2);
  EXPECT_EQ(MainScreen->CursorTop(), h - 3);
  EXPECT_EQ(MainScreen->CursorBottom(), h - 2);
  MainScreen->CursorHalf();
  EXPECT_EQ(pc.cursor().top, h / 2);
  EXPECT_EQ(pc.cursor().bottom, h - 1);
  EXPECT_FALSE(pc.cursor().hidden);

  // Off-screen the shape is only remembered, from the height taken without asking the BIOS.
  TextScreen off;
  off.Setup(10, 4, 0x07);
  uint16_t offH = c.offScreenHeight;
  EXPECT_EQ(off.CursorCellHeight(), offH);
  EXPECT_EQ(off.CursorTop(), offH - 3);
  EXPECT_EQ(off.CursorBottom(), offH - 2);
  off.CursorHalf();
  EXPECT_EQ(off.CursorTop(), offH / 2);
  EXPECT_EQ(off.CursorBottom(), offH - 1);
  EXPECT_EQ(pc.cursor().top, h / 2);
  EXPECT_EQ(pc.cursor().bottom, h - 1);
}

// The CGA and the colour EGA count as 8 lines without asking; the monochrome EGA asks and gets
// its 14-line font; the VGA's 50 rows use the 8-line font.
INSTANTIATE_TEST_SUITE_P(TextScreen, CursorShapes,
                         testing::Values(ShapeCase{"Mda", emulated::Profile::Mda(), 11, 12, 14, 14},
                                         ShapeCase{"Cga", emulated::Profile::Cga(), 6, 7, 8, 8},
                                         ShapeCase{"Ega", emulated::Profile::Ega(), 6, 7, 8, 8},
                                         ShapeCase{"EgaMono", emulated::Profile::EgaMono(), 11, 12,
                                                   14, 8},
                                         ShapeCase{"Mcga", emulated::Profile::Mcga(), 6, 7, 16, 8},
                                         ShapeCase{"Vga", emulated::Profile::Vga(), 6, 7, 16, 8},
                                         ShapeCase{"Vga50Rows", Vga50Rows(), 6, 7, 8, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

using CursorTest = screen_test::ScreenTest;

TEST_F(CursorTest, ShapeZeroZeroTurnsTheCursorOff) {
  MainScreen->SetCursorShape(0, 0);
  EXPECT_TRUE(pc.cursor().hidden);
  EXPECT_EQ(MainScreen->CursorTop(), 0);
  EXPECT_EQ(MainScreen->CursorBottom(), 0);

  MainScreen->SetCursorShape(0, 7);
  EXPECT_FALSE(pc.cursor().hidden);
  EXPECT_EQ(pc.cursor().top, 0);
  EXPECT_EQ(pc.cursor().bottom, 7);
}

// The cursor-off bit and anything above the low four bits of each line are dropped.
TEST_F(CursorTest, ReadHardwareCursorTakesPositionAndShape) {
  TextScreen off;
  off.Setup(10, 4, 0x07);
  test_support::SetHardwareCursor(30, 10);
  SetHardwareShape(0x2617);
  off.ReadHardwareCursor();
  EXPECT_EQ(off.CursorX(), 30);
  EXPECT_EQ(off.CursorY(), 10);
  EXPECT_EQ(off.CursorTop(), 6);
  EXPECT_EQ(off.CursorBottom(), 7);
}

TEST_F(CursorTest, ConstructingAScreenPutsTheCursorHomeInTheWholeDisplay) {
  MainScreen->SetWindow(10, 5, 20, 8);
  test_support::SetHardwareCursor(30, 10);
  TextScreen fresh;
  EXPECT_EQ(pc.cursor().column, 1);
  EXPECT_EQ(pc.cursor().row, 1);
  runtime::console::Window window = runtime::console::GetWindow();
  EXPECT_EQ((screen::Rect{window.left, window.top, window.right, window.bottom}),
            (screen::Rect{1, 1, 80, 25}));
}

TEST_F(CursorTest, DisplayCursorCountsFromTheConsoleWindow) {
  MainScreen->SetWindow(10, 5, 30, 10);
  MainScreen->MoveCursorTo(3, 2);
  EXPECT_EQ(pc.cursor().column, 12);
  EXPECT_EQ(pc.cursor().row, 6);
  EXPECT_EQ(MainScreen->CursorX(), 3);
  EXPECT_EQ(MainScreen->CursorY(), 2);

  MainScreen->MoveCursorTo(3, 7);  // below the window: ignored
  EXPECT_EQ(pc.cursor().row, 6);

  // Whoever moved the hardware cursor, the display-bound screen reports where it is.
  test_support::SetHardwareCursor(15, 9);
  EXPECT_EQ(MainScreen->CursorX(), 6);
  EXPECT_EQ(MainScreen->CursorY(), 5);
}

TEST_F(CursorTest, OffScreenCursorIsOnlyRemembered) {
  TextScreen off;
  off.Setup(20, 5, 0x07);
  EXPECT_EQ(off.CursorX(), 1);
  EXPECT_EQ(off.CursorY(), 1);

  test_support::SetHardwareCursor(40, 12);
  SetHardwareShape(0x0607);
  off.MoveCursorTo(7, 3);
  off.SetCursorShape(2, 3);
  off.SetCursorShape(0, 0);

  EXPECT_EQ(off.CursorX(), 7);
  EXPECT_EQ(off.CursorY(), 3);
  EXPECT_EQ(off.CursorTop(), 0);
  EXPECT_EQ(off.CursorBottom(), 0);
  emulated::Cursor hardware = pc.cursor();
  EXPECT_EQ(hardware.column, 40);
  EXPECT_EQ(hardware.row, 12);
  EXPECT_EQ(hardware.top, 6);
  EXPECT_EQ(hardware.bottom, 7);
  EXPECT_FALSE(hardware.hidden);
}

}  // namespace
