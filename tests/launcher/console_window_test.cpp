// The drawing rules of captured output, written byte by byte as the hook writes them.
#include "launcher/resident/console_window.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/bios_calls.h"
#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "runtime/runtime.h"
#include "tests/support/test_text.h"

namespace {

using launcher::ConsoleWindow;
using test_support::TextAt;

constexpr uint8_t Colour = 0x56;
// Differs from Colour, so a cell's attribute tells whether captured output has drawn it.
constexpr uint8_t Background = 0x07;

// Each test gets a fresh fixture, and so a fresh emulated machine, but ConsoleWindow is a global
// that outlives it; the constructor therefore sets the window as well as the screen.
class ConsoleWindowTest : public testing::Test {
 protected:
  ConsoleWindowTest() {
    runtime::Start();
    // Dots rather than blanks, so that a space written by a tab, a backspace or a scroll can be
    // told from a cell nobody touched.
    for (uint8_t row = 1; row <= 25; ++row) {
      for (uint8_t column = 1; column <= 80; ++column)
        PutCell(column, row, '.', Background);
    }
    UseWindow(1, 1, 80, 25, 1, 1);
  }

  void PutCell(uint8_t column, uint8_t row, uint8_t character, uint8_t attribute) {
    // Two bytes a cell, character then attribute, 80 cells a row: column 80 of row 25 lies at (24
    // * 80 + 79) * 2 = 3998.
    uint32_t at = pc::Linear(pc.VideoBase()) + ((row - 1) * 80u + (column - 1)) * 2;
    pc.memory().SetByte(at, character);
    pc.memory().SetByte(at + 1, attribute);
  }

  // 1-based, as the screen counts; the window cursor at (column, row) and the hardware one too.
  void UseWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom, uint8_t column,
                 uint8_t row) {
    // Start from a default window, so that no field left unset below carries over from an earlier
    // use.
    ConsoleWindow = launcher::CaptureWindow{};
    ConsoleWindow.left = uint8_t(left - 1);
    ConsoleWindow.top = uint8_t(top - 1);
    ConsoleWindow.right = uint8_t(right - 1);
    ConsoleWindow.bottom = uint8_t(bottom - 1);
    ConsoleWindow.colour = Colour;
    ConsoleWindow.cursorColumn = uint8_t(column - 1);
    ConsoleWindow.cursorRow = uint8_t(row - 1);
    bios::SetCursor(ConsoleWindow.cursorColumn, ConsoleWindow.cursorRow);
  }

  // The bytes of one DOS call.
  void Put(const std::string& bytes) {
    launcher::BeginConsoleOutput();
    for (char c : bytes)
      launcher::PutConsoleChar(uint8_t(c));
    launcher::EndConsoleOutput();
  }

  // The window cursor and the hardware cursor, 1-based, which must agree.
  void ExpectCursor(uint8_t column, uint8_t row) {
    // The window fields count from 0, while the emulated machine's cursor counts from 1 like the
    // arguments.
    EXPECT_EQ(ConsoleWindow.cursorColumn + 1, column);
    EXPECT_EQ(ConsoleWindow.cursorRow + 1, row);
    EXPECT_EQ(pc.cursor().column, column);
    EXPECT_EQ(pc.cursor().row, row);
  }

  emulated::Machine pc;
};

TEST_F(ConsoleWindowTest, CarriageReturnAndLineFeedStartTheNextRow) {
  Put("AB\r\nC");
  EXPECT_EQ(TextAt(pc, 1, 1, 3), "AB.");
  EXPECT_EQ(TextAt(pc, 1, 2, 2), "C.");
  for (uint8_t column : {1, 2})
    EXPECT_EQ(pc.CellAt(column, 1).attribute, Colour);
  EXPECT_EQ(pc.CellAt(1, 2).attribute, Colour);
  // Neither control code draws anything, so the cell after the B keeps its dot and its attribute.
  EXPECT_EQ(pc.CellAt(3, 1).attribute, Background);
  ExpectCursor(2, 2);
}

// Tab stops count from the window's left edge, and the spaces they write wrap like any cell.
TEST_F(ConsoleWindowTest, TabMovesToTheNextStopFromTheLeftEdge) {
  struct Case {
    uint8_t left, right, startColumn, startRow;
    uint8_t endColumn, endRow;
  };
  // Stops are 8 columns apart. With the left edge at 11, column 18 is offset 7 and goes to offset
  // 8, column 19. Column 38 is offset 27 and needs five spaces to reach 32: three fill columns 38
  // to 40, two go on the next row, and the cursor ends at column 13. A cursor already on a stop
  // moves a full 8.
  for (Case c :
       {Case{1, 80, 1, 3, 9, 3}, Case{1, 80, 8, 3, 9, 3}, Case{1, 80, 9, 3, 17, 3},
        Case{11, 40, 11, 3, 19, 3}, Case{11, 40, 18, 3, 19, 3}, Case{11, 40, 38, 3, 13, 4}}) {
    UseWindow(c.left, 1, c.right, 25, c.startColumn, c.startRow);
    Put("\t");
    ExpectCursor(c.endColumn, c.endRow);
    EXPECT_EQ(pc.CellAt(c.startColumn, c.startRow).character, ' ');
    EXPECT_EQ(pc.CellAt(c.startColumn, c.startRow).attribute, Colour);
  }
}

TEST_F(ConsoleWindowTest, TheCharacterAfterTheRightEdgeStartsTheNextRow) {
  Put(std::string(80, 'x') + "y");
  EXPECT_EQ(TextAt(pc, 1, 1, 80), std::string(80, 'x'));
  EXPECT_EQ(TextAt(pc, 1, 2, 2), "y.");
  ExpectCursor(2, 2);
}

// No second character follows, so this tells a wrap made with the write itself from one put off
// until the next character.
TEST_F(ConsoleWindowTest, WritingTheLastCellOfARowMovesOnAtOnce) {
  UseWindow(1, 1, 80, 25, 80, 1);
  Put("x");
  ExpectCursor(1, 2);
}

TEST_F(ConsoleWindowTest, WritingTheBottomRightCellScrollsAtOnce) {
  UseWindow(1, 1, 80, 25, 1, 24);
  Put("upper");
  // Only the window and the cursors are set again; the text on row 24 stays, to be carried up by
  // the scroll.
  UseWindow(1, 1, 80, 25, 80, 25);
  Put("z");
  EXPECT_EQ(TextAt(pc, 1, 23, 5), "upper");
  EXPECT_EQ(pc.CellAt(80, 24).character, 'z');
  // The row scrolled in is blanks in the window's colour, not the dots and attribute the screen
  // had before.
  EXPECT_EQ(TextAt(pc, 1, 25, 80), std::string(80, ' '));
  for (uint8_t column : {1, 80})
    EXPECT_EQ(pc.CellAt(column, 25).attribute, Colour);
  ExpectCursor(1, 25);
}

TEST_F(ConsoleWindowTest, LineFeedOnTheBottomRowScrollsAndKeepsTheColumn) {
  UseWindow(1, 1, 80, 25, 1, 25);
  Put("bottom\n");
  EXPECT_EQ(TextAt(pc, 1, 24, 6), "bottom");
  EXPECT_EQ(TextAt(pc, 1, 25, 6), "      ");
  ExpectCursor(7, 25);
}

TEST_F(ConsoleWindowTest, CarriageReturnAloneNeverScrolls) {
  UseWindow(1, 1, 80, 25, 1, 25);
  Put("bottom\r");
  EXPECT_EQ(TextAt(pc, 1, 25, 6), "bottom");
  EXPECT_EQ(TextAt(pc, 1, 24, 6), "......");
  ExpectCursor(1, 25);
}

TEST_F(ConsoleWindowTest, BackspaceBlanksTheCellToTheLeftAndStaysThere) {
  Put("ab\b");
  EXPECT_EQ(TextAt(pc, 1, 1, 3), "a .");
  EXPECT_EQ(pc.CellAt(2, 1).attribute, Colour);
  ExpectCursor(2, 1);
}

// The cursor is on the window's second row, so a step back could wrongly land either outside the
// window, on the L, or at the end of the row above, on the R.
TEST_F(ConsoleWindowTest, BackspaceAtTheLeftEdgeDoesNothing) {
  UseWindow(11, 5, 40, 10, 11, 6);
  PutCell(10, 6, 'L', Background);
  PutCell(40, 5, 'R', Background);
  Put("\b");
  EXPECT_EQ(pc.CellAt(10, 6).character, 'L');
  EXPECT_EQ(pc.CellAt(40, 5).character, 'R');
  EXPECT_EQ(pc.CellAt(11, 6).character, '.');
  ExpectCursor(11, 6);
}

TEST_F(ConsoleWindowTest, TheBellIsSilentAndMovesNothing) {
  UseWindow(1, 1, 80, 25, 5, 5);
  Put("\a");
  EXPECT_TRUE(pc.speaker().Sounds().empty());
  EXPECT_EQ(pc.CellAt(5, 5).character, '.');
  ExpectCursor(5, 5);
}

TEST_F(ConsoleWindowTest, OtherControlCodesAreDrawnAsGlyphs) {
  // The length is given because the text holds a zero byte, which would otherwise end the string
  // early.
  Put(std::string("\x01\x1B\x0C\x00\x7F", 5));
  EXPECT_EQ(TextAt(pc, 1, 1, 5), std::string("\x01\x1B\x0C\x00\x7F", 5));
  ExpectCursor(6, 1);
}

// Scrolling moves the window's rows only; the cells around it stay as they were.
TEST_F(ConsoleWindowTest, ScrollingStaysInsideTheWindow) {
  UseWindow(21, 6, 30, 8, 21, 6);
  // The third line feed comes on the window's bottom row and scrolls "row one" out. "row three"
  // fills nine of the ten columns, so the cursor stays at column 30. Each check reads columns 20
  // to 31, one more than the window on either side.
  Put("row one\r\nrow two\r\nrow three\n");
  EXPECT_EQ(TextAt(pc, 20, 5, 12), "............");
  EXPECT_EQ(TextAt(pc, 20, 6, 12), ".row two....");
  EXPECT_EQ(TextAt(pc, 20, 7, 12), ".row three..");
  EXPECT_EQ(TextAt(pc, 20, 8, 12), ".          .");
  EXPECT_EQ(TextAt(pc, 20, 9, 12), "............");
  ExpectCursor(30, 8);
}

}  // namespace
