// INT 10h, the text-mode functions: cursor shape and position, scrolling, writing characters,
// the video mode; each against the BIOS data area and the video memory of the profile.
#include <gtest/gtest.h>

#include <string>

#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"
#include "tests/support/bios_calls.h"

namespace {

using test_support::Call;

// A VGA with a colour monitor, started in `mode` with `rows`.
emulated::Profile Vga(uint8_t mode, uint8_t rows = 25) {
  emulated::Profile profile = emulated::Profile::Vga();
  profile.videoMode = mode;
  profile.rows = rows;
  return profile;
}

TEST(VideoBios, CursorShapeAndPositionPerPage) {
  for (const emulated::Profile& profile : {emulated::Profile::Vga(), emulated::Profile::Mda()}) {
    emulated::Machine pc{profile};
    SCOPED_TRACE(int(profile.videoMode));
    // A mode set leaves the adapter's own shape: lines 6-7 of 8, or 11-12 of the MDA's 14.
    uint16_t startShape = profile.videoMode == 7 ? 0x0B0C : 0x0607;
    pc::Regs start = Call(pc::VideoBiosVector, {.ax = 0x0300, .bx = 0x0000});
    EXPECT_EQ(start.cx, startShape);
    EXPECT_EQ(start.dx, 0x0000);

    Call(pc::VideoBiosVector, {.ax = 0x0100, .cx = 0x2000});
    Call(pc::VideoBiosVector, {.ax = 0x0200, .bx = 0x0000, .dx = 0x1842});  // row 24, column 66
    Call(pc::VideoBiosVector, {.ax = 0x0200, .bx = 0x0100, .dx = 0x0305});  // page 1 has its own
    pc::Regs page0 = Call(pc::VideoBiosVector, {.ax = 0x0300, .bx = 0x0000});
    pc::Regs page1 = Call(pc::VideoBiosVector, {.ax = 0x0300, .bx = 0x0100});
    EXPECT_EQ(page0.dx, 0x1842);
    EXPECT_EQ(page1.dx, 0x0305);
    EXPECT_EQ(page0.cx, 0x2000);
    EXPECT_EQ(page1.cx, 0x2000);  // one shape for all pages
    EXPECT_EQ(pc.memory().BiosWord(pc::BiosCursorPositions), 0x1842);
    EXPECT_EQ(pc.memory().BiosWord(pc::BiosCursorPositions + 2), 0x0305);
    EXPECT_EQ(pc.memory().BiosWord(pc::BiosCursorShape), 0x2000);

    emulated::Cursor cursor = pc.cursor();
    EXPECT_EQ(cursor.column, 67);
    EXPECT_EQ(cursor.row, 25);
    EXPECT_TRUE(cursor.hidden);
  }
}

TEST(VideoBios, ModeColumnsAndPage) {
  struct {
    emulated::Profile profile;
    uint8_t mode;
    uint8_t columns;
  } const cases[] = {
      {emulated::Profile::Vga(), 3, 80},
      {emulated::Profile::Mda(), 7, 80},
      {emulated::Profile::Cga(), 3, 80},
      {Vga(2), 2, 80},
      {Vga(1), 1, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.mode));
    emulated::Machine pc{c.profile};
    pc::Regs regs = Call(pc::VideoBiosVector, {.ax = 0x0F00, .bx = 0x5555});
    EXPECT_EQ(regs.AL(), c.mode);
    EXPECT_EQ(regs.AH(), c.columns);
    EXPECT_EQ(regs.BH(), 0);
    EXPECT_EQ(regs.BL(), 0x55);
  }
}

// A screen whose every cell tells where it is: the character is 'A' + row - 1 (1-based, to row
// 26), the attribute the column.
void FillScreen(emulated::Machine& pc) {
  uint32_t base = pc::Linear(pc.VideoBase());
  for (uint8_t row = 1; row <= pc.Rows(); ++row) {
    for (uint8_t column = 1; column <= pc.Columns(); ++column) {
      uint32_t at = base + ((row - 1u) * pc.Columns() + column - 1u) * 2;
      pc.memory().SetByte(at, uint8_t('A' + (row - 1) % 26));
      pc.memory().SetByte(at + 1, column);
    }
  }
}

// Row `row` of the screen from `left` to `right` as characters, and the attribute of one cell.
std::string RowText(const emulated::Machine& pc, uint8_t row, uint8_t left, uint8_t right) {
  std::string text;
  for (uint8_t column = left; column <= right; ++column)
    text += char(pc.CellAt(column, row).character);
  return text;
}

TEST(VideoBios, ScrollUpMovesTheWindowAndBlanksTheLinesBelow) {
  emulated::Machine pc;
  FillScreen(pc);
  // Rows 3-6 and columns 11-15 (0-based 2-5, 10-14) up by one, blank in 4Eh.
  Call(pc::VideoBiosVector, {.ax = 0x0601, .bx = 0x4E00, .cx = 0x020A, .dx = 0x050E});
  EXPECT_EQ(RowText(pc, 2, 10, 16), "BBBBBBB");
  EXPECT_EQ(RowText(pc, 3, 10, 16), "CDDDDDC");
  EXPECT_EQ(RowText(pc, 5, 10, 16), "EFFFFFE");
  EXPECT_EQ(RowText(pc, 6, 10, 16), "F     F");
  EXPECT_EQ(RowText(pc, 7, 10, 16), "GGGGGGG");
  // The moved cells keep their attributes, which came along from the row below.
  EXPECT_EQ(pc.CellAt(11, 3).attribute, 11);
  EXPECT_EQ(pc.CellAt(15, 6).attribute, 0x4E);
  EXPECT_EQ(pc.CellAt(16, 6).attribute, 16);
}

TEST(VideoBios, ScrollClearsAndKeepsToTheScreen) {
  struct {
    const char* name;
    emulated::Profile profile;
    uint16_t ax, cx, dx;
    uint8_t firstBlankRow, lastBlankRow;  // whole rows, 1-based; 0: none blank
  } const cases[] = {
      {"AL 0 clears the window", {}, 0x0600, 0x0000, 0x184F, 1, 25},
      {"more lines than the window clears it", {}, 0x0663, 0x0500, 0x074F, 6, 8},
      {"a window past the edges stops at them", {}, 0x0601, 0x0000, 0xFFFF, 25, 25},
      {"left beyond right does nothing", {}, 0x0601, 0x0020, 0x1810, 0, 0},
      {"top beyond the last row does nothing", {}, 0x0601, 0x1900, 0x1E4F, 0, 0},
      {"50 rows", Vga(3, 50), 0x0601, 0x0000, 0xFFFF, 50, 50},
      {"monochrome memory", emulated::Profile::Mda(), 0x0600, 0x0000, 0x184F, 1, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    emulated::Machine pc{c.profile};
    FillScreen(pc);
    Call(pc::VideoBiosVector, {.ax = c.ax, .bx = 0x1700, .cx = c.cx, .dx = c.dx});
    for (uint8_t row = 1; row <= pc.Rows(); ++row) {
      bool blank = c.firstBlankRow != 0 && row >= c.firstBlankRow && row <= c.lastBlankRow;
      if (blank) {
        EXPECT_EQ(RowText(pc, row, 1, 80), std::string(80, ' ')) << "row " << int(row);
        EXPECT_EQ(pc.CellAt(80, row).attribute, 0x17);
      } else {
        EXPECT_NE(pc.CellAt(1, row).character, ' ') << "row " << int(row);
      }
    }
  }
}

TEST(VideoBios, WriteCharactersRepeatsFromTheCursorWhichStays) {
  emulated::Machine pc;
  Call(pc::VideoBiosVector, {.ax = 0x0200, .bx = 0x0000, .dx = 0x004E});  // row 1, column 79
  Call(pc::VideoBiosVector, {.ax = 0x09C4, .bx = 0x001F, .cx = 5});
  EXPECT_EQ(RowText(pc, 1, 78, 80), " \xC4\xC4");
  EXPECT_EQ(RowText(pc, 2, 1, 4), "\xC4\xC4\xC4 ");  // on into the next row
  EXPECT_EQ(pc.CellAt(79, 1).attribute, 0x1F);
  EXPECT_EQ(pc.CellAt(3, 2).attribute, 0x1F);
  EXPECT_EQ(pc.CellAt(4, 2).attribute, 0x07);
  EXPECT_EQ(Call(pc::VideoBiosVector, {.ax = 0x0300, .bx = 0x0000}).dx, 0x004E);

  // Past the last cell of the display nothing is written.
  Call(pc::VideoBiosVector, {.ax = 0x0200, .bx = 0x0000, .dx = 0x184F});
  Call(pc::VideoBiosVector, {.ax = 0x0941, .bx = 0x0070, .cx = 3});
  EXPECT_EQ(pc.CellAt(80, 25).character, 'A');
  uint32_t afterDisplay = pc::Linear(pc.VideoBase()) + 80 * 25 * 2;
  EXPECT_EQ(pc.memory().Word(afterDisplay), 0x0720);
  EXPECT_EQ(pc.memory().Word(afterDisplay + 2), 0x0720);
}

TEST(VideoBios, WriteCharactersOnAnotherPageStaysOffTheDisplay) {
  emulated::Machine pc{emulated::Profile::Mda()};
  Call(pc::VideoBiosVector, {.ax = 0x0200, .bx = 0x0100, .dx = 0x0000});
  Call(pc::VideoBiosVector, {.ax = 0x0958, .bx = 0x0170, .cx = 2});
  EXPECT_EQ(pc.CellAt(1, 1).character, ' ');
  uint32_t page1 = pc::MonochromeVideoSegment * 16u + pc.memory().BiosWord(pc::BiosPageBytes);
  EXPECT_EQ(pc.memory().Byte(page1), 'X');
  EXPECT_EQ(pc.memory().Byte(page1 + 1), 0x70);
  EXPECT_EQ(pc.memory().Byte(page1 + 2), 'X');
}

// 1130h with BH not 0, 12h with BL not 10h and 1A01h among them: the identification calls that
// the detection makes are the ones emulated, answered or not as the adapter's BIOS would
// (adapter_identification_test.cpp); their other sub-functions are not emulated on any adapter,
// an older one included.
TEST(VideoBios, FunctionsItDoesNotKnowAreNotEmulated) {
  for (const emulated::Profile& profile : {emulated::Profile::Vga(), emulated::Profile::Cga()}) {
    emulated::Machine pc{profile};
    for (uint16_t ax :
         {0x0000, 0x0500, 0x0700, 0x0E41, 0x1000, 0x1130, 0x1131, 0x1200, 0x1A01, 0xFF00}) {
      pc::Regs in = {
          .ax = ax, .bx = 0x1234, .cx = 0x5678, .dx = 0x9ABC, .di = 0x1111, .es = 0x2222};
      EXPECT_THROW(Call(pc::VideoBiosVector, in), emulated::UnemulatedCall)
          << std::hex << ax << " on adapter " << int(profile.adapter);
    }
  }
}

}  // namespace
