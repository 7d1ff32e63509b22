/*
 * Boxes are drawn through MainScreen on the emulated display, then glyphs and attributes are read
 * back cell by cell and compared with pictures in UTF-8 and strings of hex digits. The fixture
 * first fills the display with dots in 07h, and most pictures reach a cell beyond the box, so a
 * stray write beside the frame shows up as a missing dot. Drawing takes window-relative
 * coordinates, while reading back takes display coordinates, which matters once a test sets a
 * window. Cases that share a place on the display either overwrite the same cells or clear the
 * display first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/frame_style.h"
#include "screen/screen_kit.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/test_text.h"
#include "text/cp866_literal.h"

namespace {

using screen::MainScreen;
using text::operator""_cp866;
using test_support::AttrsAt;
using test_support::FromStd;
using test_support::GlyphsAt;
using test_support::TextAt;

// The expected attribute strings spell this value out as "07", so a change here has to be made in
// them too.
constexpr uint8_t Background = 0x07;

// Attributes are compared as two hex digits per cell, so Times(10, "1F") stands for ten cells and
// is twenty characters long.
std::string Times(int count, const std::string& piece) {
  std::string out;
  for (int i = 0; i < count; ++i)
    out += piece;
  return out;
}

// The display starts as dots, so that untouched cells show.
class BoxDrawing : public screen_test::ScreenTest {
 protected:
  BoxDrawing() { MainScreen->Clear(Background, '.'); }

  // Compares the display from (column, row) down with the given rows. The width is counted afresh
  // for each row, so rows may differ in length, and display rows beyond the list are not looked
  // at.
  void ExpectPicture(uint8_t column, uint8_t row, const std::vector<std::string>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) {
      // Every glyph of these pictures is three bytes of UTF-8 or one.
      std::string expected = rows[i];
      // The width is in cells, not bytes: "┌──┐" is 12 bytes but 4 cells. A two-byte glyph in a
      // picture would put this walk out of step and give a wrong width.
      uint8_t width = 0;
      for (size_t at = 0; at < expected.size(); at += (uint8_t(expected[at]) < 0x80 ? 1 : 3))
        ++width;
      EXPECT_EQ(GlyphsAt(pc, column, uint8_t(row + i), width), expected) << "row " << row + i;
    }
  }
};

// The corners are inclusive: (1, 1, 10, 4) is ten columns by four rows. The picture takes in two
// more columns and one more row of dots.
TEST_F(BoxDrawing, SingleLineBoxLeavesItsInsideAndSurroundingsAlone) {
  MainScreen->DrawBox(1, 1, 10, 4, 0x1F, screen::SingleFrame);
  ExpectPicture(1, 1,
                {
                    "┌────────┐..",
                    "│........│..",
                    "│........│..",
                    "└────────┘..",
                    "............",
                });
  EXPECT_EQ(AttrsAt(pc, 1, 1, 11), Times(10, "1F") + "07");
  // On a middle row the frame colours its two side cells alone; the eight inside keep 07h, as does
  // column 11.
  EXPECT_EQ(AttrsAt(pc, 1, 2, 11), "1F" + Times(8, "07") + "1F07");
  EXPECT_EQ(AttrsAt(pc, 1, 4, 11), Times(10, "1F") + "07");
}

struct StyleCase {
  screen::FrameStyle style;
  std::vector<std::string> picture;
};

// The boxes are 4 by 3, so ten cells make up the edge. They are drawn over one another without
// clearing, which works because a style writes all ten, spaces included for style 0, and leaves
// the two inside as dots.
TEST_F(BoxDrawing, EachStyleDrawsItsTenCharacters) {
  // Styles 7 and 219 are drawn with the character of that very code on every edge cell.
  const StyleCase cases[] = {
      {0, {"    ", " .. ", "    "}}, {1, {"┌──┐", "│..│", "└──┘"}},   {2, {"╔══╗", "║..║", "╚══╝"}},
      {3, {"╓──╖", "║..║", "╙──╜"}}, {4, {"╒══╕", "│..│", "╘══╛"}},   {5, {"┌──╖", "│..║", "╘══╝"}},
      {7, {"••••", "•..•", "••••"}}, {219, {"████", "█..█", "████"}},
  };
  for (const StyleCase& c : cases) {
    SCOPED_TRACE(int(c.style));
    MainScreen->DrawBox(5, 5, 8, 7, 0x1F, c.style);
    ExpectPicture(5, 5, c.picture);
  }
}

// The tees of a style show only in a title's separator.
TEST(FrameCharsOf, TeesOfTheNamedStyles) {
  // Indexed by style number, so the loop's bound has to follow the number of pairs. Styles 4 and 5
  // share a pair although their right sides differ.
  const uint8_t tees[][2] = {{0x20, 0x20}, {0xC3, 0xB4}, {0xCC, 0xB9},
                             {0xC7, 0xB6}, {0xC6, 0xB5}, {0xC6, 0xB5}};
  for (uint8_t style = 0; style < 6; ++style) {
    screen::FrameChars chars = screen::FrameCharsOf(style);
    EXPECT_EQ(chars.leftTee, tees[style][0]) << int(style);
    EXPECT_EQ(chars.rightTee, tees[style][1]) << int(style);
  }
  EXPECT_EQ(screen::FrameCharsOf(screen::TitleBarFrame).leftTee, 6);
}

// Attribute 0 means "leave the colours alone" here, not black on black: the characters change
// while 4Eh stays on the frame and inside it.
TEST_F(BoxDrawing, BorderAttributeZeroKeepsTheAttributesUnderTheFrame) {
  MainScreen->PaintAttr(1, 1, 80, 25, 0x4E);
  MainScreen->DrawBox(3, 2, 6, 4, 0, screen::DoubleFrame);
  ExpectPicture(3, 2, {"╔══╗", "║..║", "╚══╝"});
  for (uint8_t row = 2; row <= 4; ++row)
    EXPECT_EQ(AttrsAt(pc, 3, row, 4), "4E4E4E4E");
}

// The three attributes are border, title and fill, in that order. With an empty title 1Eh shows
// nowhere: row 3 reads 07h outside, 1Fh on the sides and 30h on the four filled cells.
TEST_F(BoxDrawing, FillPutsSpacesInTheFillAttributeInsideTheBorder) {
  MainScreen->DrawFramedBox(2, 2, 7, 5, 0x1F, 0x1E, 0x30, screen::SingleFrame, true, {});
  ExpectPicture(1, 1, {"........", ".┌────┐.", ".│    │.", ".│    │.", ".└────┘.", "........"});
  EXPECT_EQ(AttrsAt(pc, 1, 3, 8), "071F303030301F07");
}

TEST_F(BoxDrawing, CoordinatesAreRelativeToTheWindow) {
  MainScreen->SetWindow(11, 6, 70, 20);
  MainScreen->DrawBox(1, 1, 4, 3, 0x1F, screen::SingleFrame);
  // Window column 1 is display column 11 and window row 1 is display row 6, so reading from (10,
  // 5) shows the box with a margin of one cell.
  ExpectPicture(10, 5, {"......", ".┌──┐.", ".│..│.", ".└──┘.", "......"});
}

// Narrower than two columns, or upside down: nothing at all, inside or outside the rectangle.
TEST_F(BoxDrawing, DegenerateBoxesDrawNothing) {
  // In turn: one column wide, left past right, top past bottom, and one column wide as well as
  // upside down with fill and title. The shadow, the fill and the title must be dropped along with
  // the frame.
  MainScreen->DrawShadowedBox(5, 5, 5, 9, 0x1F, screen::SingleFrame);
  MainScreen->DrawShadowedBox(9, 5, 8, 9, 0x1F, screen::SingleFrame);
  MainScreen->DrawBox(20, 9, 30, 5, 0x1F, screen::SingleFrame);
  MainScreen->DrawFramedBox(40, 9, 40, 5, 0x1F, 0x1F, 0x1F, screen::TitleBarFrame, true,
                            "Title"_cp866);
  for (uint8_t row = 1; row <= 25; ++row) {
    EXPECT_EQ(TextAt(pc, 1, row, 80), std::string(80, '.')) << int(row);
    EXPECT_EQ(AttrsAt(pc, 1, row, 80), Times(80, "07")) << int(row);
  }
}

// A one-row box is its top and bottom edge in one: the bottom edge is drawn last.
TEST_F(BoxDrawing, OneRowBoxShowsItsBottomEdge) {
  MainScreen->DrawBox(2, 3, 5, 3, 0x1F, screen::SingleFrame);
  ExpectPicture(1, 2, {"......", ".└──┘.", "......"});
}

struct TitleCase {
  const char* title;
  uint8_t bottom;
  std::vector<std::string> picture;  // rows 1 to bottom + 1 of the box (1, 1, 20, bottom)
};

// The box has 18 cells between its corners. A centred "Hi" leaves 16, eight on either side; "Abc"
// leaves 15, and the odd one goes to the right. On an edge a title is cut to 16 characters, on a
// row of its own to 18.
TEST_F(BoxDrawing, TitlesArePlacedCutAndSeparated) {
  const TitleCase cases[] = {
      {"Hi",
       5,
       {"┌────────Hi────────┐", "│..................│", "│..................│",
        "│..................│", "└──────────────────┘", "...................."}},
      {"+^Hi", 3, {"┌────────Hi────────┐", "│..................│", "└──────────────────┘"}},
      {"^+Hi", 3, {"┌────────Hi────────┐", "│..................│", "└──────────────────┘"}},
      {"<Hi", 3, {"┌Hi────────────────┐", "│..................│", "└──────────────────┘"}},
      {">Hi", 3, {"┌────────────────Hi┐", "│..................│", "└──────────────────┘"}},
      {"_Abc", 3, {"┌──────────────────┐", "│..................│", "└───────Abc────────┘"}},
      {"<_Hi", 3, {"┌──────────────────┐", "│..................│", "└Hi────────────────┘"}},
      {"_>Hi", 3, {"┌──────────────────┐", "│..................│", "└────────────────Hi┘"}},
      // Two placement characters of one kind: the second is part of the title.
      {"<<Hi", 3, {"┌<Hi───────────────┐", "│..................│", "└──────────────────┘"}},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
       3,
       {"┌─ABCDEFGHIJKLMNOP─┐", "│..................│", "└──────────────────┘"}},
      {">ABCDEFGHIJKLMNOPQRSTUVWXYZ",
       3,
       {"┌──ABCDEFGHIJKLMNOP┐", "│..................│", "└──────────────────┘"}},
      {"|Hi",
       5,
       {"┌──────────────────┐", "│........Hi........│", "├──────────────────┤",
        "│..................│", "└──────────────────┘", "...................."}},
      {"|<ABCDEFGHIJKLMNOPQRSTUVWXYZ",
       4,
       {"┌──────────────────┐", "│ABCDEFGHIJKLMNOPQR│", "├──────────────────┤",
        "└──────────────────┘", "...................."}},
      // No room for a row of its own in a box of two rows: the title goes on the top edge.
      {"|Hi", 2, {"┌────────Hi────────┐", "└──────────────────┘", "...................."}},
  };
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.title);
    // The boxes are not filled, so without this the title and separator rows of one case would
    // still stand inside the next box.
    MainScreen->Clear(Background, '.');
    MainScreen->DrawFramedBox(1, 1, 20, c.bottom, 0x07, 0x4F, 0x07, screen::SingleFrame, false,
                              FromStd(c.title));
    ExpectPicture(1, 1, c.picture);
  }
}

TEST_F(BoxDrawing, TitleIsInTheTitleAttributeAndItsSeparatorInTheBorderAttribute) {
  MainScreen->DrawFramedBox(1, 1, 10, 5, 0x1F, 0x4E, 0x07, screen::DoubleFrame, false,
                            "|<Hi"_cp866);
  ExpectPicture(1, 1, {"╔════════╗", "║Hi......║", "╠════════╣"});
  // The title's colour covers its letters alone: after the side cell and "Hi", the fourth cell
  // still has the background's 07h.
  EXPECT_EQ(AttrsAt(pc, 1, 2, 4), "1F4E4E07");
  EXPECT_EQ(AttrsAt(pc, 1, 3, 10), Times(10, "1F"));
}

// This style has no side edges and puts spaces on its title row and inside even with the fill flag
// off.
TEST_F(BoxDrawing, TitleBarStyleIsHalfBlocksTitleAndUnderscores) {
  MainScreen->DrawFramedBox(1, 1, 20, 4, 0x1F, 0x1E, 0x30, screen::TitleBarFrame, false,
                            "Hi"_cp866);
  ExpectPicture(1, 1,
                {"▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀.", "         Hi         .", "____________________.",
                 "                    .", "....................."});
  EXPECT_EQ(AttrsAt(pc, 1, 1, 20), Times(20, "1F"));
  // Two letters centred in 20 columns start at column 10, so of columns 8 to 12 the third and
  // fourth have the title's 1Eh and the others the fill's 30h.
  EXPECT_EQ(AttrsAt(pc, 8, 2, 5), "30301E1E30");
  EXPECT_EQ(AttrsAt(pc, 1, 3, 20), Times(20, "1F"));
  EXPECT_EQ(AttrsAt(pc, 1, 4, 21), Times(20, "30") + "07");
}

}  // namespace
