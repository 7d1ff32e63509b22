/*
 * Runs the console on an emulated PC and checks the result from both sides: what the console
 * reports, and what the machine's display cells and hardware cursor hold. The console calls take
 * no machine, so each test creates one first, prepares cells or cursor where it needs to, and only
 * then calls Start, which reads the display as it finds it. Columns and rows count from 1
 * throughout. Console cursor positions are relative to the window, while the machine's are
 * relative to the display, and many expectations convert between the two.
 */
#include "runtime/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "tests/support/bios_calls.h"
#include "tests/support/test_text.h"

namespace {

using test_support::FromStd;
using test_support::TextAt;
namespace console = runtime::console;

// Writes straight to video memory, bypassing the console under test. A cell is two bytes,
// character then attribute, in rows of 80: column 17, row 9 lies at (8 * 80 + 16) * 2 = 1312 from
// the base of the mode in force. Column and row must be at least 1.
void PutCell(emulated::Machine& pc, uint8_t column, uint8_t row, uint8_t character,
             uint8_t attribute) {
  uint32_t at = pc::Linear(pc.VideoBase()) + ((row - 1) * 80u + (column - 1)) * 2;
  pc.memory().SetByte(at, character);
  pc.memory().SetByte(at + 1, attribute);
}

// Every cell of the display becomes '.', so that a write outside its window shows.
void FillWithDots(emulated::Machine& pc) {
  for (uint8_t row = 1; row <= pc.Rows(); ++row) {
    for (uint8_t column = 1; column <= 80; ++column)
      PutCell(pc, column, row, '.', 0x07);
  }
}

// The attribute placed under the cursor before Start, and the text colour that Start must derive
// from it.
struct StartColourCase {
  const char* name;
  emulated::Profile profile;
  uint8_t attributeUnderCursor;
  uint8_t textColour;
};

class ConsoleStartColour : public testing::TestWithParam<StartColourCase> {};

// The colour comes from the cell under the cursor, in the video buffer of the mode in force, with
// the blink bit taken away; Clear fills the whole display with it.
TEST_P(ConsoleStartColour, IsTheCellUnderTheCursorWithoutBlink) {
  emulated::Machine pc{GetParam().profile};
  // Cursor and cell must both be in place before Start, which takes the colour at that moment.
  test_support::SetHardwareCursor(17, 9);
  PutCell(pc, 17, 9, 'x', GetParam().attributeUnderCursor);
  console::Start();
  EXPECT_EQ(console::TextColour(), GetParam().textColour);

  console::Clear();
  // The four corners, the cell that held the 'x' and points between them stand for the whole
  // display.
  for (uint8_t row : {1, 9, 25}) {
    for (uint8_t column : {1, 17, 80}) {
      emulated::Cell cell = pc.CellAt(column, row);
      EXPECT_EQ(cell.character, ' ') << int(column) << "," << int(row);
      EXPECT_EQ(cell.attribute, GetParam().textColour) << int(column) << "," << int(row);
    }
  }
  EXPECT_EQ(pc.cursor().column, 1);
  EXPECT_EQ(pc.cursor().row, 1);
}

// Blink is the top bit of the attribute: 0x9E becomes 0x1E and 0x8F becomes 0x0F, while 0x07 has
// no such bit and stays. The lambda makes the case names part of the test names, so they must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Adapters, ConsoleStartColour,
    testing::Values(StartColourCase{"BlinkingYellowOnBlue", emulated::Profile::Vga(), 0x9E, 0x1E},
                    StartColourCase{"LightGrey", emulated::Profile::Vga(), 0x07, 0x07},
                    StartColourCase{"MonochromeMode7", emulated::Profile::Mda(), 0x8F, 0x0F}),
    [](const auto& info) { return std::string(info.param.name); });

struct RowsCase {
  const char* name;
  emulated::Profile profile;
  uint8_t bottom;
};

class ConsoleDisplayRows : public testing::TestWithParam<RowsCase> {};

TEST_P(ConsoleDisplayRows, WindowStartsAsTheWholeDisplay) {
  emulated::Machine pc{GetParam().profile};
  console::Start();
  console::Window w = console::GetWindow();
  EXPECT_EQ(w.left, 1);
  EXPECT_EQ(w.top, 1);
  EXPECT_EQ(w.right, 80);
  EXPECT_EQ(w.bottom, GetParam().bottom);
}

// Changes a copy of the VGA profile, so the other cases keep their own number of rows.
emulated::Profile VgaRows(uint8_t rows) {
  emulated::Profile profile = emulated::Profile::Vga();
  profile.rows = rows;
  return profile;
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, ConsoleDisplayRows,
    testing::Values(RowsCase{"Vga25", VgaRows(25), 25}, RowsCase{"Vga43", VgaRows(43), 43},
                    RowsCase{"Vga50", VgaRows(50), 50},
                    RowsCase{"CgaWithoutFontCall", emulated::Profile::Cga(), 25}),
    [](const auto& info) { return std::string(info.param.name); });

// A 5 x 3 window at (3, 2)-(7, 4) on a display of dots.
class ConsoleWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // The dots come before Start, so the colour it picks up is their 0x07. Without the window the
    // tests would mean nothing, hence the ASSERT.
    FillWithDots(pc);
    console::Start();
    ASSERT_TRUE(console::SetWindow(3, 2, 7, 4));
  }

  // Columns 2 to 8 of rows 1 to 5: the window with a border one cell wide, whose dots must
  // survive.
  std::vector<std::string> Rows() const {
    return {TextAt(pc, 2, 1, 7), TextAt(pc, 2, 2, 7), TextAt(pc, 2, 3, 7), TextAt(pc, 2, 4, 7),
            TextAt(pc, 2, 5, 7)};
  }

  emulated::Machine pc;
};

// Seventeen letters in a window of fifteen cells: "abcde", "fghij" and "klmno" fill it, the scroll
// drops the first row, and "pq" lands on the new bottom row, leaving the cursor at column 3.
TEST_F(ConsoleWindowTest, TextWrapsAtTheRightEdgeAndScrollsInsideTheWindow) {
  console::SetTextColour(0x4F);
  console::Write(FromStd("abcdefghijklmnopq"));
  EXPECT_EQ(Rows(), (std::vector<std::string>{".......",  //
                                              ".fghij.",  //
                                              ".klmno.",  //
                                              ".pq   .",  //
                                              "......."}));
  EXPECT_EQ(console::CursorX(), 3);
  EXPECT_EQ(console::CursorY(), 3);
  // Written text and the line that scrolled in are in the text colour; outside stays as it was.
  EXPECT_EQ(pc.CellAt(3, 4).attribute, 0x4F);
  // No letter was written to this cell, so its colour can only come from the scroll.
  EXPECT_EQ(pc.CellAt(7, 4).attribute, 0x4F);
  EXPECT_EQ(pc.CellAt(8, 4).attribute, 0x07);
}

// Exactly fifteen letters: the scroll happens as soon as the last cell is filled, not when a next
// character arrives.
TEST_F(ConsoleWindowTest, WritingTheLastCellScrollsAndPutsTheCursorOnTheNewLine) {
  console::Write(FromStd("abcdefghijklmno"));
  EXPECT_EQ(Rows()[1], ".fghij.");
  EXPECT_EQ(Rows()[3], ".     .");
  EXPECT_EQ(console::CursorX(), 1);
  EXPECT_EQ(console::CursorY(), 3);
}

// The rows are the window's first two, without the border, and the cursor is relative to the
// window.
struct ControlCase {
  const char* name;
  std::string text;
  std::string firstRow;
  std::string secondRow;
  uint8_t cursorX;
  uint8_t cursorY;
};

class ConsoleControlCharacters : public testing::TestWithParam<ControlCase> {};

TEST_P(ConsoleControlCharacters, MoveTheCursorInsideTheWindow) {
  emulated::Machine pc;
  FillWithDots(pc);
  console::Start();
  ASSERT_TRUE(console::SetWindow(3, 2, 7, 4));
  console::Write(FromStd(GetParam().text));
  EXPECT_EQ(TextAt(pc, 3, 2, 5), GetParam().firstRow);
  EXPECT_EQ(TextAt(pc, 3, 3, 5), GetParam().secondRow);
  EXPECT_EQ(console::CursorX(), GetParam().cursorX);
  EXPECT_EQ(console::CursorY(), GetParam().cursorY);
}

// Line feed moves down only: after "ab" the cursor is at column 3, so "cd" fills columns 3 and 4
// and leaves it at 5. Backspace moves without erasing: after "abc" two of them lead from column 4
// to 2, where X replaces b and c remains.
INSTANTIATE_TEST_SUITE_P(
    Controls, ConsoleControlCharacters,
    testing::Values(ControlCase{"CarriageReturn", "abc\rX", "Xbc..", ".....", 2, 1},
                    ControlCase{"LineFeedKeepsTheColumn", "ab\ncd", "ab...", "..cd.", 5, 2},
                    ControlCase{"LineEnd", "ab\r\ncd", "ab...", "cd...", 3, 2},
                    ControlCase{"Backspace", "abc\b\bX", "aXc..", ".....", 3, 1},
                    ControlCase{"BackspaceStopsAtTheLeftEdge", "\b\bX", "X....", ".....", 2, 1},
                    ControlCase{"BellDrawsNothing", "a\ab", "ab...", ".....", 3, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The first call ends row 3 and the empty one ends row 4, so the cursor arrives at column 1 of row
// 5.
TEST(ConsoleWriteLine, EndsWithCarriageReturnAndLineFeed) {
  emulated::Machine pc;
  console::Start();
  console::MoveCursor(10, 3);
  console::WriteLine(FromStd("hi"));
  console::WriteLine();
  EXPECT_EQ(TextAt(pc, 10, 3, 2), "hi");
  EXPECT_EQ(pc.cursor().column, 1);
  EXPECT_EQ(pc.cursor().row, 5);
}

// The text is written on row 25 and moves up to 24 with the line feed, while the cursor stays on
// the bottom row.
TEST(ConsoleWriteLine, OnTheBottomRowScrollsTheWholeDisplay) {
  emulated::Machine pc;
  console::Start();
  console::MoveCursor(1, 25);
  console::WriteLine(FromStd("last"));
  EXPECT_EQ(TextAt(pc, 1, 24, 4), "last");
  EXPECT_EQ(pc.cursor().row, 25);
}

struct WindowCase {
  uint8_t left, top, right, bottom;
  bool accepted;
};

class ConsoleSetWindow : public testing::TestWithParam<WindowCase> {};

TEST_P(ConsoleSetWindow, TakesOnlyAWellFormedRectangleOnTheDisplay) {
  emulated::Machine pc;
  console::Start();
  // A known window and a cursor away from its corner, so that a refused call which changed either
  // would show.
  ASSERT_TRUE(console::SetWindow(10, 5, 30, 15));
  console::MoveCursor(4, 6);
  const WindowCase& c = GetParam();

  EXPECT_EQ(console::SetWindow(c.left, c.top, c.right, c.bottom), c.accepted);
  console::Window w = console::GetWindow();
  if (c.accepted) {
    EXPECT_EQ((std::vector<int>{w.left, w.top, w.right, w.bottom}),
              (std::vector<int>{c.left, c.top, c.right, c.bottom}));
    // An accepted window takes the cursor to its top left corner.
    EXPECT_EQ(pc.cursor().column, c.left);
    EXPECT_EQ(pc.cursor().row, c.top);
  } else {
    EXPECT_EQ((std::vector<int>{w.left, w.top, w.right, w.bottom}),
              (std::vector<int>{10, 5, 30, 15}));
    // The cursor set above, in display terms: 10 + 4 - 1 = 13 and 5 + 6 - 1 = 10.
    EXPECT_EQ(pc.cursor().column, 13);
    EXPECT_EQ(pc.cursor().row, 10);
  }
}

// Edges are inclusive, so a single cell or a single column is a valid window. Each refused case
// breaks one rule: a zero edge, left beyond right, top beyond bottom, or an edge past column 80 or
// row 25.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ConsoleSetWindow,
    testing::Values(WindowCase{1, 1, 80, 25, true}, WindowCase{80, 25, 80, 25, true},
                    WindowCase{5, 7, 5, 20, true}, WindowCase{0, 1, 80, 25, false},
                    WindowCase{1, 0, 80, 25, false}, WindowCase{6, 1, 5, 25, false},
                    WindowCase{1, 8, 80, 7, false}, WindowCase{1, 1, 81, 25, false},
                    WindowCase{1, 1, 80, 26, false}));

// The lower limit is the machine's own number of rows, not a fixed 25.
TEST(ConsoleSetWindow, FollowsTheRowsOfTheDisplay) {
  emulated::Machine pc{VgaRows(50)};
  console::Start();
  EXPECT_TRUE(console::SetWindow(1, 40, 80, 50));
  EXPECT_FALSE(console::SetWindow(1, 40, 80, 51));
}

TEST(ConsoleCursor, IsPlacedAndReadRelativeToTheWindow) {
  emulated::Machine pc;
  console::Start();
  ASSERT_TRUE(console::SetWindow(11, 6, 20, 10));

  // The window is 10 wide and 5 high, so this is its last cell, at 11 + 10 - 1 = 20 and 6 + 5 - 1
  // = 10 on the display.
  console::MoveCursor(10, 5);
  EXPECT_EQ(pc.cursor().column, 20);
  EXPECT_EQ(pc.cursor().row, 10);
  EXPECT_EQ(console::CursorX(), 10);
  EXPECT_EQ(console::CursorY(), 5);

  // Positions outside the window leave the cursor where it is.
  for (auto [column, row] : {std::pair{11, 1}, std::pair{1, 6}, std::pair{0, 1}, std::pair{1, 0}}) {
    console::MoveCursor(uint8_t(column), uint8_t(row));
    EXPECT_EQ(pc.cursor().column, 20) << column << "," << row;
    EXPECT_EQ(pc.cursor().row, 10) << column << "," << row;
  }

  // The cursor is the hardware's: a move through the BIOS shows in the next read and write.
  test_support::SetHardwareCursor(12, 7);
  // Display position (12, 7) less the window's corner (11, 6), counted from 1, gives (2, 2).
  EXPECT_EQ(console::CursorX(), 2);
  EXPECT_EQ(console::CursorY(), 2);
  console::Write('Z');
  EXPECT_EQ(pc.CellAt(12, 7).character, 'Z');
  EXPECT_EQ(pc.cursor().column, 13);
}

TEST(ConsoleClear, FillsOnlyTheWindow) {
  emulated::Machine pc;
  FillWithDots(pc);
  console::Start();
  ASSERT_TRUE(console::SetWindow(3, 2, 7, 4));
  console::SetTextColour(0x1F);
  console::Write(FromStd("abc"));
  console::Clear();
  EXPECT_EQ(TextAt(pc, 2, 2, 7), ".     .");
  EXPECT_EQ(TextAt(pc, 2, 4, 7), ".     .");
  EXPECT_EQ(TextAt(pc, 2, 5, 7), ".......");
  // The text never reached this row, so the colour shows that Clear sets attributes as well as
  // blanks.
  EXPECT_EQ(pc.CellAt(3, 3).attribute, 0x1F);
  EXPECT_EQ(pc.CellAt(2, 3).attribute, 0x07);
  EXPECT_EQ(pc.cursor().column, 3);
  EXPECT_EQ(pc.cursor().row, 2);
}

}  // namespace
