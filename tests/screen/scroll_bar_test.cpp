#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "screen/screen_kit.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/test_text.h"

namespace {

using screen::MainScreen;

constexpr char Up = '\x18';
constexpr char Down = '\x19';
constexpr char Thumb = '\x08';
constexpr char Track = '\xB0';

class ScrollBar : public screen_test::ScreenTest {
 protected:
  ScrollBar() { MainScreen->Clear(0x07, '.'); }

  // The column of the bar from `top` to `bottom`, one character per row, and a row each above
  // and below it.
  std::string Column(uint8_t column, uint8_t top, uint8_t bottom) {
    std::string text;
    for (int row = top - 1; row <= bottom + 1; ++row)
      text += TextAtRow(column, uint8_t(row));
    return text;
  }
  char TextAtRow(uint8_t column, uint8_t row) { return char(pc.CellAt(column, row).character); }

  // What the bar from row 5 to row 15 shows with the thumb in `thumbRow`, or none for 0.
  static std::string Bar(int thumbRow) {
    std::string text = std::string(".") + Up + std::string(9, Track) + Down + ".";
    if (thumbRow != 0) text[size_t(thumbRow - 5 + 1)] = Thumb;
    return text;
  }
};

struct ThumbCase {
  int32_t position;
  int32_t total;
  int thumbRow;  // 0: no thumb
};

TEST_F(ScrollBar, ThumbRowFollowsPositionWithinTotal) {
  const ThumbCase cases[] = {
      {1, 100, 6},
      {50, 100, 10},
      {88, 100, 13},
      {99, 100, 14},
      {100, 100, 14},
      {0, 100, 0},
      {101, 100, 0},
      {-5, 100, 0},
      {1, 1, 6},  // the first entry of a list of one: the top wins
      {2, 3, 12},
      // Past the reach of a 32-bit product of rows and position, still exact.
      {1000000000, 2000000000, 10},
      {1000000000, 1500000000, 12},
      {2147483646, 2147483647, 14},
      {2147483647, 2147483647, 14},
      {2, 2147483647, 6},
  };
  for (const ThumbCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.position) + " of " + std::to_string(c.total));
    MainScreen->DrawScrollBar(60, 5, 15, 0x1F, c.position, c.total);
    EXPECT_EQ(Column(60, 5, 15), Bar(c.thumbRow));
  }
}

TEST_F(ScrollBar, DrawnInTheAttributeAndRelativeToTheWindow) {
  MainScreen->SetWindow(41, 3, 70, 20);
  MainScreen->DrawScrollBar(20, 3, 13, 0x1F, 50, 100);
  EXPECT_EQ(Column(60, 5, 15), Bar(10));
  for (uint8_t row = 5; row <= 15; ++row)
    EXPECT_EQ(pc.CellAt(60, row).attribute, 0x1F);
  EXPECT_EQ(pc.CellAt(60, 4).attribute, 0x07);
  EXPECT_EQ(pc.CellAt(60, 16).attribute, 0x07);
}

// Arrows only, or arrows over one another, when the bar has no track.
TEST_F(ScrollBar, BarWithoutTrackShowsNoThumb) {
  MainScreen->DrawScrollBar(60, 5, 6, 0x1F, 1, 10);
  EXPECT_EQ(Column(60, 5, 6), std::string(".") + Up + Down + ".");
  MainScreen->DrawScrollBar(70, 5, 5, 0x1F, 1, 10);
  EXPECT_EQ(Column(70, 5, 5), std::string(".") + Down + ".");
}

// The screen module's start-up gives every scroll bar the six characters, the two horizontal
// arrows that no bar draws among them, each in its place.
TEST_F(ScrollBar, StartUpGivesTheSixCharacters) {
  const screen::ScrollBarChars& chars = *screen::MainScrollBarChars;
  const char got[] = {char(chars.UpArrow()),    char(chars.DownArrow()), char(chars.LeftArrow()),
                      char(chars.RightArrow()), char(chars.Thumb()),     char(chars.Track())};
  EXPECT_EQ(std::string(got, sizeof got), std::string("\x18\x19\x1B\x1A") + Thumb + Track);
}

}  // namespace
