// The cell writer on its own: runs that stop at the ends of a buffer, the window fill, the cell
// copies, and the window that it offers to the console.
#include "screen/cell_writer.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/emulated/testing/screen_dump.h"
#include "platform/pc.h"
#include "runtime/console.h"
#include "runtime/heap.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/bios_calls.h"
#include "tests/support/test_text.h"
#include "text/cp866_literal.h"

namespace {

using test_support::AttrsAt;
using test_support::TextAt;
using text::operator""_cp866;
namespace console = runtime::console;

// The writer starts without a buffer, so a test that expects its own cells on the display has to
// call OverDisplay first; only the console calls and the window offer work without it.
class CellWriterTest : public screen_test::ScreenTest {
 protected:
  // The writer over the whole display.
  void OverDisplay() {
    // The size is counted in cells, not bytes: 80 columns by 25 rows give 2000. The product is
    // computed as an int, hence the cast back.
    writer.SetBuffer(pc.VideoBase(), pc.Columns(), uint16_t(pc.Columns() * pc.Rows()));
  }

  screen::CellWriter writer;
};

// A buffer of two rows of four cells between two guard blocks on the heap, every cell '.' in
// 07h and every guard byte EEh.
struct GuardedBuffer {
  // Two rows of four cells at two bytes each; the guard blocks have the same size, so an overrun
  // of up to eight cells on either side is caught.
  static constexpr uint16_t Bytes = 16;
  static constexpr uint8_t Guard = 0xEE;

  GuardedBuffer()
      : before(static_cast<uint8_t*>(runtime::Allocate(Bytes))),
        cells(static_cast<uint8_t*>(runtime::Allocate(Bytes))),
        after(static_cast<uint8_t*>(runtime::Allocate(Bytes))) {
    for (uint16_t i = 0; i < Bytes; ++i) {
      before[i] = Guard;
      after[i] = Guard;
      cells[i] = i % 2 == 0 ? '.' : 0x07;
    }
  }

  // Two heap blocks need not touch. With a gap between them, a write just past the cells would
  // miss the guards and the test would pass for nothing.
  bool Adjacent() const { return cells == before + Bytes && after == cells + Bytes; }
  bool GuardsIntact() const {
    for (uint16_t i = 0; i < Bytes; ++i) {
      if (before[i] != Guard || after[i] != Guard) return false;
    }
    return true;
  }
  std::string Text() const {
    std::string text;
    for (uint16_t i = 0; i < Bytes; i += 2)
      text += char(cells[i]);
    return text;
  }
  // Two hex digits for each cell, high nibble first, so eight cells give sixteen characters: 07h
  // becomes "07" and 1Fh "1F".
  std::string Attrs() const {
    static const char digits[] = "0123456789ABCDEF";
    std::string attrs;
    for (uint16_t i = 1; i < Bytes; i += 2) {
      attrs += digits[cells[i] >> 4];
      attrs += digits[cells[i] & 15];
    }
    return attrs;
  }

  // Members are initialised in the order of declaration, so this order is also the order of the
  // three allocations, on which Adjacent depends.
  uint8_t* before;
  uint8_t* cells;
  uint8_t* after;
};

struct BufferEndCase {
  const char* name;
  std::function<void(screen::CellWriter&)> write;
  std::string text;
  std::string attrs;

  friend void PrintTo(const BufferEndCase& c, std::ostream* os) { *os << c.name; }
};

std::vector<BufferEndCase> BufferEndCases() {
  using screen::CellWriter;
  // In a buffer four cells wide, column 3 of row 2 is cell (2 - 1) * 4 + (3 - 1) = 6, which leaves
  // room for "ab" only. PutChars leaves the attributes at 07h. The attribute run starts at cell 1
  // and so covers the last seven.
  return {
      {"PutTextStopsAtTheLastCell", [](CellWriter& w) { w.PutText(3, 2, 0x1F, "abcdef"_cp866); },
       "......ab", "0707070707071F1F"},
      {"PutCharsStopsAtTheLastCell", [](CellWriter& w) { w.PutChars(3, 2, "abcdef"_cp866); },
       "......ab", "0707070707070707"},
      {"PutAttrRunStopsAtTheLastCell", [](CellWriter& w) { w.PutAttrRun(2, 1, 0x1F, 1000); },
       "........", "071F1F1F1F1F1F1F"},
      // The window's rows are wider than the buffer's and run on past its last row.
      {"FillWindowStopsAtTheLastCell",
       [](CellWriter& w) {
         w.SetWindow(1, 1, 10, 10);
         w.FillWindow(0x1F, '#');
       },
       "########", "1F1F1F1F1F1F1F1F"},
      {"RowInsideTheWindowButPastTheBuffer",
       [](CellWriter& w) {
         // Row 3 would start at cell 8, one past the last. The window reaches down to row 5, so
         // only the buffer's own limit can stop this write.
         w.SetWindow(1, 1, 4, 5);
         w.PutText(1, 3, 0x1F, "abcd"_cp866);
       },
       "........", "0707070707070707"},
      // Column 0 of row 1 lies just before the first cell: the part of the text from there on
      // is written, the first character is dropped.
      {"StartBeforeTheFirstCell", [](CellWriter& w) { w.PutText(0, 1, 0x1F, "xyz"_cp866); },
       "yz......", "1F1F070707070707"},
  };
}

// CellWriterTest is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would add a second testing::Test base.
class BufferEnd : public CellWriterTest, public testing::WithParamInterface<BufferEndCase> {};

TEST_P(BufferEnd, WritesOnlyInsideTheBuffer) {
  GuardedBuffer buffer;
  // Checked before anything is written, because the guards prove nothing unless they touch the
  // cells.
  ASSERT_TRUE(buffer.Adjacent());
  // Four columns and eight cells, the sixteen bytes between the guards.
  writer.SetBuffer(pc::FarAddressOf(buffer.cells), 4, 8);

  GetParam().write(writer);

  EXPECT_TRUE(buffer.GuardsIntact());
  EXPECT_EQ(buffer.Text(), GetParam().text);
  EXPECT_EQ(buffer.Attrs(), GetParam().attrs);
}

INSTANTIATE_TEST_SUITE_P(CellWriter, BufferEnd, testing::ValuesIn(BufferEndCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CellWriterTest, NoBufferMeansNothingIsWritten) {
  std::string before = emulated::testing::DumpScreen(pc);
  writer.PutText(1, 1, 0x1F, "abc"_cp866);
  writer.PutAttrRun(1, 1, 0x1F, 10);
  EXPECT_EQ(emulated::testing::DumpScreen(pc), before);
}

TEST_F(CellWriterTest, FillWindowCoversTheWindowAndNothingElse) {
  OverDisplay();
  writer.SetWindow(10, 5, 20, 8);
  writer.FillWindow(0x1F, '#');
  // Rows 4 and 9 lie just outside the window, and the thirteen cells from column 9 take in one
  // column on each side of its columns 10 to 20, so a fill one cell too large shows.
  for (uint8_t row = 4; row <= 9; ++row) {
    bool inside = row >= 5 && row <= 8;
    SCOPED_TRACE(row);
    EXPECT_EQ(TextAt(pc, 9, row, 13), inside ? " ########### " : std::string(13, ' '));
    std::string middle;
    for (int i = 0; i < 11; ++i)
      middle += inside ? "1F" : "07";
    EXPECT_EQ(AttrsAt(pc, 9, row, 13), "07" + middle + "07");
  }
}

TEST_F(CellWriterTest, CopiesCountCellsOfTwoBytes) {
  OverDisplay();
  writer.PutText(1, 1, 0x1E, "abcd"_cp866);
  // Room for four cells, of which three are copied: the last two bytes must stay EEh. A count
  // taken as bytes would stop after three bytes.
  uint8_t* copy = static_cast<uint8_t*>(runtime::Allocate(8));
  for (int i = 0; i < 8; ++i)
    copy[i] = 0xEE;

  writer.CopyFromDisplay(pc.VideoBase(), pc::FarAddressOf(copy), 3);
  // The literal is split after each 1Eh because a hex escape takes in every hex digit that
  // follows, and b and c are hex digits.
  EXPECT_EQ(std::string(copy, copy + 8), std::string("a\x1E"
                                                     "b\x1E"
                                                     "c\x1E"
                                                     "\xEE\xEE"));

  // A row takes 160 bytes, so an offset of two rows is the start of row 3. The fourth cell there
  // keeps its blank in 07h.
  writer.CopyToDisplay(pc::FarAddressOf(copy), pc.VideoBase() + 160 * 2, 3);
  EXPECT_EQ(TextAt(pc, 1, 3, 4), "abc ");
  EXPECT_EQ(AttrsAt(pc, 1, 3, 4), "1E1E1E07");
}

struct OfferCase {
  const char* name;
  screen::Rect window;
  bool consoleTakesIt;

  friend void PrintTo(const OfferCase& c, std::ostream* os) { *os << c.name; }
};

class WindowOffer : public CellWriterTest, public testing::WithParamInterface<OfferCase> {};

// The writer keeps every rectangle; the console only one that is well-formed and on the display,
// and then its cursor goes to the rectangle's top-left corner.
TEST_P(WindowOffer, WriterKeepsTheRectangleConsoleTakesOnlyAGoodOne) {
  const screen::Rect w = GetParam().window;
  // No rectangle of the cases has its corner at (40, 12), so the cursor's place tells whether the
  // console took the window.
  test_support::SetHardwareCursor(40, 12);
  writer.SetWindow(w.left, w.top, w.right, w.bottom);

  // Holds for the refused rectangles too: the writer's window and the console's then differ.
  EXPECT_TRUE(writer.WindowOn());
  EXPECT_EQ(writer.GetWindow(), w);
  EXPECT_EQ(writer.WindowLeft(), w.left);
  EXPECT_EQ(writer.WindowTop(), w.top);
  console::Window taken = console::GetWindow();
  screen::Rect consoleWindow{taken.left, taken.top, taken.right, taken.bottom};
  emulated::Cursor cursor = pc.cursor();
  if (GetParam().consoleTakesIt) {
    EXPECT_EQ(consoleWindow, w);
    EXPECT_EQ(cursor.column, w.left);
    EXPECT_EQ(cursor.row, w.top);
  } else {
    // A refused rectangle changes nothing in the console: its window is still the whole display
    // and the cursor has not moved.
    EXPECT_EQ(consoleWindow, (screen::Rect{1, 1, 80, 25}));
    EXPECT_EQ(cursor.column, 40);
    EXPECT_EQ(cursor.row, 12);
  }
}

INSTANTIATE_TEST_SUITE_P(CellWriter, WindowOffer,
                         testing::Values(OfferCase{"Inside", {10, 5, 20, 8}, true},
                                         OfferCase{"WholeDisplay", {1, 1, 80, 25}, true},
                                         OfferCase{"OneCell", {80, 25, 80, 25}, true},
                                         OfferCase{"LeftPastRight", {20, 5, 10, 8}, false},
                                         OfferCase{"TopPastBottom", {10, 8, 20, 5}, false},
                                         OfferCase{"ColumnZero", {0, 5, 20, 8}, false},
                                         OfferCase{"RowZero", {10, 0, 20, 8}, false},
                                         OfferCase{"RightOfTheDisplay", {70, 1, 81, 25}, false},
                                         OfferCase{"BelowTheDisplay", {1, 20, 80, 26}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class CellWriterTallDisplay : public screen_test::ScreenTest {
 protected:
  // The profile has to reach ScreenTest's constructor, so With50Rows is static: it runs before any
  // part of this object is built.
  CellWriterTallDisplay() : ScreenTest(With50Rows()) {}
  static emulated::Profile With50Rows() {
    emulated::Profile profile;
    profile.rows = 50;
    return profile;
  }
};

TEST_F(CellWriterTallDisplay, ResetWindowGivesTheWholeDisplayWindowOffAndCursorHome) {
  screen::CellWriter writer;
  writer.SetWindow(10, 5, 20, 8);
  // Neither home nor the window's corner, so the cursor can reach (1, 1) only through the reset.
  test_support::SetHardwareCursor(15, 6);
  writer.ResetWindow();

  EXPECT_FALSE(writer.WindowOn());
  // The bottom row of 50 shows that the size comes from the display and not from a fixed 25 rows.
  EXPECT_EQ(writer.GetWindow(), (screen::Rect{1, 1, 80, 50}));
  EXPECT_EQ(writer.WindowLeft(), 1);
  EXPECT_EQ(writer.WindowTop(), 1);
  console::Window taken = console::GetWindow();
  EXPECT_EQ((screen::Rect{taken.left, taken.top, taken.right, taken.bottom}),
            (screen::Rect{1, 1, 80, 50}));
  EXPECT_EQ(pc.cursor().column, 1);
  EXPECT_EQ(pc.cursor().row, 1);
}

TEST_F(CellWriterTest, ConsoleSlotsCountFromTheConsoleWindow) {
  writer.SetWindow(10, 5, 30, 10);
  // Slots are 1-based within the window: column 10 + 3 - 1 = 12, row 5 + 2 - 1 = 6.
  writer.ConsoleMoveCursor(3, 2);
  EXPECT_EQ(pc.cursor().column, 12);
  EXPECT_EQ(pc.cursor().row, 6);
  EXPECT_EQ(writer.ConsoleCursorX(), 3);
  EXPECT_EQ(writer.ConsoleCursorY(), 2);

  // The window is 30 - 10 + 1 = 21 columns wide.
  writer.ConsoleMoveCursor(22, 2);  // one column right of the window: ignored
  EXPECT_EQ(writer.ConsoleCursorX(), 3);

  // The first call leaves the cursor right after "ab", so "cd" follows at column 14; the end of
  // the line then takes it to slot (1, 3).
  writer.ConsoleWrite("ab"_cp866);
  writer.ConsoleWriteLine("cd"_cp866);
  EXPECT_EQ(TextAt(pc, 12, 6, 4), "abcd");
  EXPECT_EQ(writer.ConsoleCursorX(), 1);
  EXPECT_EQ(writer.ConsoleCursorY(), 3);
}

}  // namespace
