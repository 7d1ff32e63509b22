#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "input/mouse_input.h"
#include "platform/emulated/testing/screen_dump.h"
#include "platform/pc.h"
#include "runtime/heap.h"
#include "screen/frame_style.h"
#include "screen/screen_kit.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/test_text.h"
#include "text/cp866_literal.h"

namespace {

using screen::MainScreen;
using text::operator""_cp866;
using test_support::AttrsAt;
using test_support::TextAt;

// Character and attribute of every cell differ from their neighbours', so that a cell copied
// to the wrong place shows.
uint16_t PatternCell(uint32_t index) {
  return uint16_t(((index * 13 + 1) & 0xFF) << 8 | ((index * 7 + 3) & 0xFF));
}

void FillWithPattern(emulated::Machine& pc) {
  uint32_t base = pc::Linear(pc.VideoBase());
  for (uint32_t i = 0; i < 80u * pc.Rows(); ++i)
    pc.memory().SetWord(base + i * 2, PatternCell(i));
}

std::vector<uint8_t> DisplayBytes(const emulated::Machine& pc) {
  const uint8_t* first = pc.memory().At(pc::Linear(pc.VideoBase()));
  return std::vector<uint8_t>(first, first + 80u * pc.Rows() * 2);
}

// Every heap block but what `keep` bytes need, so that a later allocation of more fails.
void UseUpHeapBut(uint32_t keep) {
  while (runtime::LargestFreeBlock() > keep + runtime::HeapGranularity) {
    uint32_t take = runtime::LargestFreeBlock() - keep;
    runtime::Allocate(uint16_t(take > 0xFFF0 ? 0xFFF0 : take));
  }
}

struct DisplayCase {
  const char* name;
  emulated::Profile profile;
  friend void PrintTo(const DisplayCase& c, std::ostream* out) { *out << c.name; }
};

emulated::Profile WithRows(uint8_t rows) {
  emulated::Profile profile = emulated::Profile::Vga();
  profile.rows = rows;
  return profile;
}

class DisplayRoundTrip : public testing::TestWithParam<DisplayCase> {
 protected:
  DisplayRoundTrip() : pc(GetParam().profile) { screen::StartThroughScreenKit(); }
  emulated::Machine pc;
};

TEST_P(DisplayRoundTrip, ShowPutsBackEveryCellCursorShapeAndPointer) {
  screen::TextScreen saved;  // before the cursor is placed: construction puts it at (1, 1)
  FillWithPattern(pc);
  MainScreen->MoveCursorTo(17, 9);
  MainScreen->SetCursorShape(6, 7);
  input::MainMouse->Show();
  std::vector<uint8_t> before = DisplayBytes(pc);

  saved.SaveDisplay();
  EXPECT_EQ(saved.Width(), 80);
  EXPECT_EQ(saved.Depth(), pc.Rows());
  EXPECT_EQ(saved.CursorX(), 17);
  EXPECT_EQ(saved.CursorY(), 9);
  EXPECT_TRUE(pc.mouse().PointerShown());

  MainScreen->Clear(0x4F, 'X');
  MainScreen->DrawShadowedBox(10, 5, 60, pc.Rows(), 0x30, screen::DoubleFrame);
  MainScreen->SetCursorShape(0, 0);
  saved.ShowOnDisplay();

  EXPECT_TRUE(DisplayBytes(pc) == before);
  EXPECT_EQ(pc.cursor().top, 6);
  EXPECT_EQ(pc.cursor().bottom, 7);
  EXPECT_FALSE(pc.cursor().hidden);
  // The restored window's top-left corner, where its SetWindow left the cursor.
  EXPECT_EQ(pc.cursor().column, 1);
  EXPECT_EQ(pc.cursor().row, 1);
  EXPECT_TRUE(pc.mouse().PointerShown());
  EXPECT_TRUE(input::MainMouse->IsShown());

  // Shown again: the save is left as it was.
  MainScreen->Clear(0x4F, 'X');
  saved.ShowOnDisplay();
  EXPECT_TRUE(DisplayBytes(pc) == before);
}

INSTANTIATE_TEST_SUITE_P(Displays, DisplayRoundTrip,
                         testing::Values(DisplayCase{"Vga25", WithRows(25)},
                                         DisplayCase{"Vga43", WithRows(43)},
                                         DisplayCase{"Vga50", WithRows(50)},
                                         DisplayCase{"MdaMode7", emulated::Profile::Mda()}),
                         [](const auto& info) { return std::string(info.param.name); });

class DisplayCopy : public screen_test::ScreenTest {};

TEST_F(DisplayCopy, SaveTakesMainScreensWindowAndLeavesTheCursorAtItsCorner) {
  MainScreen->Clear(0x07, '.');
  MainScreen->SetWindow(11, 6, 70, 20);
  screen::TextScreen saved;  // makes the whole display the console window again
  MainScreen->MoveCursorTo(5, 4);
  saved.SaveDisplay();
  EXPECT_EQ(saved.CursorX(), 5);
  EXPECT_EQ(saved.CursorY(), 4);
  EXPECT_EQ(saved.GetWindow(), (screen::Rect{11, 6, 70, 20}));
  EXPECT_EQ(pc.cursor().column, 11);
  EXPECT_EQ(pc.cursor().row, 6);

  // Shown, the window goes to MainScreen, on: its writes are relative to it and clipped by it.
  MainScreen->ResetWindow();
  saved.ShowOnDisplay();
  EXPECT_EQ(pc.cursor().column, 11);
  EXPECT_EQ(pc.cursor().row, 6);
  EXPECT_EQ(MainScreen->GetWindow(), (screen::Rect{11, 6, 70, 20}));
  MainScreen->WriteAt(55, 1, 0x1F, "ABCDEFGHIJ"_cp866);
  EXPECT_EQ(TextAt(pc, 64, 6, 8), ".ABCDEF.");
}

TEST_F(DisplayCopy, AfterTheFirstShowMainScreenClipsAtTheDisplaysRightEdge) {
  screen::TextScreen saved;
  saved.SaveDisplay();
  MainScreen->Clear(0x07, '.');
  saved.ShowOnDisplay();
  MainScreen->Clear(0x07, '.');
  MainScreen->WriteAt(75, 3, 0x1F, "ABCDEFGHIJ"_cp866);
  EXPECT_EQ(TextAt(pc, 75, 3, 6), "ABCDEF");
  EXPECT_EQ(TextAt(pc, 1, 4, 4), "....");  // with the window off it would run on into row 4
}

// The old buffer goes back to the heap before the new one is asked for: a second save fits in
// a heap that has room for only one, and the heap in use stays as it was.
TEST_F(DisplayCopy, SecondSaveReplacesTheFirstWithoutGrowingTheHeap) {
  screen::TextScreen saved;
  saved.SaveDisplay();
  UseUpHeapBut(0);
  uint32_t freeBytes = runtime::FreeBytes();
  ASSERT_LT(runtime::LargestFreeBlock(), 80u * 25 * 2);

  FillWithPattern(pc);
  std::vector<uint8_t> second = DisplayBytes(pc);
  emulated::RunResult result = pc.Run([&] { saved.SaveDisplay(); });
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(runtime::FreeBytes(), freeBytes);
  MainScreen->Clear(0x07, ' ');
  saved.ShowOnDisplay();
  EXPECT_TRUE(DisplayBytes(pc) == second);
}

TEST_F(DisplayCopy, TooLittleHeapEndsWithTheScreenError) {
  screen::TextScreen saved;
  UseUpHeapBut(80u * 25 * 2 - 16);
  emulated::RunResult result = pc.Run([&] { saved.SaveDisplay(); });
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_NE(emulated::testing::DumpScreen(pc).find(
                "ScreenKit error: Not enough memory to initialize screen"),
            std::string::npos);
}

TEST_F(DisplayCopy, BlockGoesToTheTargetPlaceAndIsCutAtTheScreensEdge) {
  FillWithPattern(pc);
  screen::TextScreen saved;
  saved.SaveDisplay();
  std::vector<uint8_t> whole = DisplayBytes(pc);
  MainScreen->Clear(0x07, '.');

  saved.CopyBlockToDisplay(5, 3, 14, 6, 40, 10);
  saved.CopyBlockToDisplay(75, 1, 90, 2, 1, 20);  // columns 75 to 80 only
  auto patternAt = [&](int column, int row) {
    uint32_t at = uint32_t(((row - 1) * 80 + column - 1) * 2);
    return uint16_t(whole[at] | whole[at + 1] << 8);
  };
  for (uint8_t row = 1; row <= 25; ++row) {
    for (uint8_t column = 1; column <= 80; ++column) {
      emulated::Cell cell = pc.CellAt(column, row);
      uint16_t expected = 0x0700 | '.';
      if (column >= 40 && column <= 49 && row >= 10 && row <= 13) {
        expected = patternAt(column - 35, row - 7);
      } else if (column <= 6 && (row == 20 || row == 21)) {
        expected = patternAt(column + 74, row - 19);
      }
      ASSERT_EQ(cell.attribute << 8 | cell.character, expected) << int(column) << "," << int(row);
    }
  }
}

struct OffScreenCase {
  uint8_t width;
  uint8_t depth;
};

// A screen of another width is shown row by row, one of fewer rows only as far as it reaches:
// nothing after its buffer comes onto the display.
TEST_F(DisplayCopy, ScreenOfAnotherSizeShowsOnlyItsOwnCells) {
  for (OffScreenCase c : {OffScreenCase{40, 10}, OffScreenCase{80, 10}, OffScreenCase{40, 30}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.depth));
    screen::TextScreen small;
    small.Setup(c.width, c.depth, 0x1F);
    small.WriteAt(1, 1, 0x1F, "Top"_cp866);
    MainScreen->ResetWindow();
    MainScreen->Clear(0x07, '.');
    small.ShowOnDisplay();
    uint8_t shownRows = c.depth < 25 ? c.depth : 25;
    for (uint8_t row = 1; row <= 25; ++row) {
      std::string inside =
          row == 1 ? "Top" + std::string(c.width - 3, ' ') : std::string(c.width, ' ');
      if (row <= shownRows) {
        EXPECT_EQ(TextAt(pc, 1, row, c.width), inside) << int(row);
        EXPECT_EQ(AttrsAt(pc, c.width, row, 1), "1F") << int(row);
      } else {
        EXPECT_EQ(TextAt(pc, 1, row, c.width), std::string(c.width, '.')) << int(row);
      }
      if (c.width < 80) {
        EXPECT_EQ(TextAt(pc, uint8_t(c.width + 1), row, 1), ".") << int(row);
      }
    }
  }
}

}  // namespace
