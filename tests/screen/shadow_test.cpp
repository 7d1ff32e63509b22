#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pc.h"
#include "screen/frame_style.h"
#include "screen/screen_kit.h"
#include "screen/shadow_style.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/test_text.h"

namespace {

using screen::MainScreen;
using screen::MainShadowStyle;
using test_support::TextAt;

constexpr uint8_t Background = 0x1E;  // yellow on blue dots, unlike the shadow's 07h
constexpr uint8_t BoxAttr = 0x30;

struct Box {
  int left, top, right, bottom;
  bool Holds(int column, int row) const {
    return column >= left && column <= right && row >= top && row <= bottom;
  }
};

// The shadow of a box at least as wide and as tall as it, as a set: the box shifted by the
// style's width and height towards its corner, minus the box itself.
bool InShadow(const Box& box, const screen::ShadowStyle& style, int column, int row) {
  int dx = (style.Corner == screen::ShadowUpperLeft || style.Corner == screen::ShadowLowerLeft)
               ? -style.Width
               : style.Width;
  int dy = style.Corner <= screen::ShadowUpperRight ? -style.Height : style.Height;
  Box shifted{box.left + dx, box.top + dy, box.right + dx, box.bottom + dy};
  return shifted.Holds(column, row) && !box.Holds(column, row);
}

class Shadow : public screen_test::ScreenTest {
 protected:
  explicit Shadow(emulated::Profile profile = {}) : ScreenTest(std::move(profile)) {
    MainScreen->Clear(Background, '.');
  }

  // Every cell of the display against the box and its shadow: inside the box its own
  // attribute, on the shadow the shadow's attribute with the dot still there, elsewhere as
  // before. Returns the first cell that differs.
  std::string FirstDifference(const Box& box) {
    const screen::ShadowStyle& style = *MainShadowStyle;
    for (int row = 1; row <= pc.Rows(); ++row) {
      for (int column = 1; column <= 80; ++column) {
        emulated::Cell cell = pc.CellAt(uint8_t(column), uint8_t(row));
        uint8_t attr = box.Holds(column, row)              ? BoxAttr
                       : InShadow(box, style, column, row) ? style.Attribute
                                                           : Background;
        bool characterKept = box.Holds(column, row) || cell.character == '.';
        if (cell.attribute != attr || !characterKept) {
          return std::to_string(column) + "," + std::to_string(row) + " attribute " +
                 std::to_string(cell.attribute) + " character " + std::to_string(cell.character);
        }
      }
    }
    return "";
  }
};

TEST_F(Shadow, DefaultShadowFallsOneRowDownAndTwoColumnsRight) {
  MainScreen->DrawShadowedBox(20, 8, 59, 22, BoxAttr, screen::SingleFrame);
  EXPECT_EQ(FirstDifference({20, 8, 59, 22}), "");
  EXPECT_EQ(TextAt(pc, 20, 8, 3), "\xDA\xC4\xC4");
  EXPECT_EQ(TextAt(pc, 21, 9, 38), std::string(38, ' '));  // filled with spaces
  EXPECT_EQ(test_support::AttrsAt(pc, 20, 23, 3), "1E1E07");
  EXPECT_EQ(test_support::AttrsAt(pc, 60, 23, 3), "07071E");
  EXPECT_EQ(test_support::AttrsAt(pc, 60, 8, 3), "1E1E1E");
  EXPECT_EQ(test_support::AttrsAt(pc, 59, 9, 4), "3007071E");
}

struct CornerCase {
  uint8_t corner;
  uint8_t width;
  uint8_t height;
  Box box;
};

// Every corner, at the middle of the display and against each of its edges: the strips stop
// at the display's edges and never wrap round to the other side.
TEST_F(Shadow, EveryCornerIsCutAtTheDisplaysEdges) {
  const Box boxes[] = {{20, 8, 59, 22}, {1, 1, 10, 5},  {71, 21, 80, 25}, {71, 1, 80, 5},
                       {1, 21, 10, 25}, {2, 2, 79, 24}, {30, 1, 50, 25}};
  const uint8_t sizes[][2] = {{2, 1}, {1, 2}, {3, 3}};
  for (uint8_t corner = 0; corner < 4; ++corner) {
    for (const auto& size : sizes) {
      for (const Box& box : boxes) {
        SCOPED_TRACE("corner " + std::to_string(corner) + " size " + std::to_string(size[0]) + "x" +
                     std::to_string(size[1]) + " box " + std::to_string(box.left) + "," +
                     std::to_string(box.top));
        MainScreen->Clear(Background, '.');
        MainShadowStyle->SetShadow(corner, 0x07, ' ');
        MainShadowStyle->Width = size[0];
        MainShadowStyle->Height = size[1];
        MainScreen->DrawShadowedBox(uint8_t(box.left), uint8_t(box.top), uint8_t(box.right),
                                    uint8_t(box.bottom), BoxAttr, screen::SingleFrame);
        EXPECT_EQ(FirstDifference(box), "");
      }
    }
  }
}

// A box narrower than the shadow's width (columns 14 and 15) and one shorter than its height
// (rows 10 and 11), with a shadow of 3 x 3: the strip beside starts h rows in from the box's end
// away from the corner, the strip across w columns in from its side away from the corner, and
// on the left the strip beside takes the corner's square, on the right the strip across. So the
// shadow is not the shifted box here: it may lie apart from the box or reach past the shift.
// Columns 10 to 35, rows 6 to 17: # the boxes, s the shadow.
TEST_F(Shadow, BoxesNarrowerOrShorterThanTheShadowKeepTheStripsOfTheirCorner) {
  struct NarrowCase {
    uint8_t corner;
    std::vector<std::string> rows;
  };
  const NarrowCase cases[] = {
      {screen::ShadowUpperLeft,
       {
           ".sss......................",
           ".sss.......ssssssss.......",
           ".sss.......ssssssss.......",
           ".sss##........sssss.......",
           ".sss##........########....",
           ".sss##........########....",
           "....##....................",
           "....##....................",
           "....##....................",
           "..........................",
           "..........................",
           "..........................",
       }},
      {screen::ShadowUpperRight,
       {
           ".......ss.................",
           ".......ss........ssssssss.",
           ".......ss........ssssssss.",
           "....##sss........ssssssss.",
           "....##sss.....########....",
           "....##sss.....########....",
           "....##....................",
           "....##....................",
           "....##....................",
           "..........................",
           "..........................",
           "..........................",
       }},
      {screen::ShadowLowerLeft,
       {
           "..........................",
           "..........................",
           "..........................",
           "....##....................",
           "....##........########....",
           "....##........########....",
           ".sss##........sssss.......",
           ".sss##.....ssssssss.......",
           ".sss##.....ssssssss.......",
           ".sss......................",
           ".sss......................",
           ".sss......................",
       }},
      {screen::ShadowLowerRight,
       {
           "..........................",
           "..........................",
           "..........................",
           "....##....................",
           "....##........########....",
           "....##........########....",
           "....##sss........ssssssss.",
           "....##sss........ssssssss.",
           "....##sss........ssssssss.",
           ".......ss.................",
           ".......ss.................",
           ".......ss.................",
       }},
  };
  const Box boxes[] = {{14, 9, 15, 14}, {24, 10, 31, 11}};
  for (const NarrowCase& c : cases) {
    SCOPED_TRACE("corner " + std::to_string(c.corner));
    MainScreen->Clear(Background, '.');
    MainShadowStyle->SetShadow(c.corner, 0x07, ' ');
    MainShadowStyle->Width = 3;
    MainShadowStyle->Height = 3;
    for (const Box& box : boxes) {
      MainScreen->FillArea(uint8_t(box.left), uint8_t(box.top), uint8_t(box.right),
                           uint8_t(box.bottom), BoxAttr, ' ');
      screen::DrawShadow(uint8_t(box.left), uint8_t(box.top), uint8_t(box.right),
                         uint8_t(box.bottom), *MainShadowStyle);
    }
    std::vector<std::string> shown;
    for (uint8_t row = 6; row <= 17; ++row) {
      std::string cells;
      for (uint8_t column = 10; column <= 35; ++column) {
        uint8_t attr = pc.CellAt(column, row).attribute;
        cells += attr == BoxAttr ? '#' : attr == 0x07 ? 's' : attr == Background ? '.' : '?';
      }
      shown.push_back(cells);
    }
    EXPECT_EQ(shown, c.rows);
  }
}

TEST_F(Shadow, UnknownCornerCastsNoShadow) {
  MainShadowStyle->SetShadow(4, 0x07, ' ');
  MainScreen->DrawShadowedBox(20, 8, 59, 22, BoxAttr, screen::SingleFrame);
  EXPECT_EQ(test_support::AttrsAt(pc, 60, 9, 2), "1E1E");
  EXPECT_EQ(test_support::AttrsAt(pc, 22, 23, 2), "1E1E");
}

TEST_F(Shadow, CharacterOtherThanSpaceFillsTheShadowCells) {
  MainShadowStyle->SetShadow(screen::ShadowLowerRight, 0x70, 0xB1);
  MainScreen->DrawShadowedBox(20, 8, 59, 22, BoxAttr, screen::SingleFrame);
  EXPECT_EQ(TextAt(pc, 20, 23, 43), ".." + std::string(40, '\xB1') + ".");
  EXPECT_EQ(test_support::AttrsAt(pc, 21, 23, 3), "1E7070");
  EXPECT_EQ(TextAt(pc, 58, 9, 5), " \xB3\xB1\xB1.");
  EXPECT_EQ(TextAt(pc, 60, 8, 2), "..");
}

// Below the last row of the display lies memory that no shadow may reach.
TEST_F(Shadow, BoxOnTheLastRowLeavesTheMemoryAfterTheDisplayAlone) {
  uint32_t afterDisplay = pc::Linear(pc.VideoBase()) + 80u * 25 * 2;
  for (uint32_t i = 0; i < 400; ++i)
    pc.memory().SetByte(afterDisplay + i, 0xAA);
  MainScreen->DrawShadowedBox(1, 20, 80, 25, BoxAttr, screen::SingleFrame);
  for (uint32_t i = 0; i < 400; ++i)
    ASSERT_EQ(pc.memory().Byte(afterDisplay + i), 0xAA) << i;
  EXPECT_EQ(FirstDifference({1, 20, 80, 25}), "");
}

// The shadow is cut at the display's current depth, not at 25 rows.
class TallDisplayShadow : public Shadow {
 protected:
  TallDisplayShadow() : Shadow(TallProfile()) {}
  static emulated::Profile TallProfile() {
    emulated::Profile profile = emulated::Profile::Vga();
    profile.rows = 43;
    return profile;
  }
};

TEST_F(TallDisplayShadow, ReachesBelowRow25AndStopsAtTheLastRow) {
  MainScreen->DrawShadowedBox(10, 20, 30, 25, BoxAttr, screen::SingleFrame);
  EXPECT_EQ(FirstDifference({10, 20, 30, 25}), "");
  EXPECT_EQ(test_support::AttrsAt(pc, 12, 26, 1), "07");
  MainScreen->Clear(Background, '.');
  MainScreen->DrawShadowedBox(10, 40, 30, 43, BoxAttr, screen::SingleFrame);
  EXPECT_EQ(FirstDifference({10, 40, 30, 43}), "");
}

}  // namespace
