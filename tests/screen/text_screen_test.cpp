// The screen object's writes: binding to the display, clipping to the window, the placement
// variants, highlighted text, areas, reading cells, off-screen buffers and the mouse pointer.
#include "screen/text_screen.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "input/mouse_input.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/heap.h"
#include "runtime/vectors.h"
#include "tests/screen/screen_fixture.h"
#include "tests/support/test_text.h"
#include "text/cp866_literal.h"

namespace {

using screen::MainScreen;
using screen::TextScreen;
using test_support::AttrsAt;
using test_support::FromStd;
using test_support::TextAt;
using text::operator""_cp866;

// Serves as the baseline of ChangedCells, so a space written in 07h goes unseen; the cases there
// write letters, '#' or an attribute of 1Fh for that reason.
constexpr uint8_t BlankAttr = 0x07;  // the emulated display starts as spaces in 07h

// The cells that differ from the blank display, row by row as runs "row:first-last", so that a
// case states every cell it touched and nothing else.
std::string ChangedCells(const emulated::Machine& pc) {
  // Scans each row from left to right with `first` as the start of the open run; 0 means none is
  // open, which works because columns count from 1.
  std::string runs;
  for (uint8_t row = 1; row <= pc.Rows(); ++row) {
    int first = 0;
    // The loop goes one column past the row's end, and that extra column always counts as
    // unchanged. It closes a run that reaches the last column: with 80 columns, a change in 75 to
    // 80 is closed at 81 and gives "3:75-80".
    for (int column = 1; column <= pc.Columns() + 1; ++column) {
      bool changed = false;
      if (column <= pc.Columns()) {
        emulated::Cell cell = pc.CellAt(uint8_t(column), row);
        changed = cell.character != ' ' || cell.attribute != BlankAttr;
      }
      if (changed && first == 0) first = column;
      if (!changed && first != 0) {
        if (!runs.empty()) runs += ' ';
        runs +=
            std::to_string(row) + ':' + std::to_string(first) + '-' + std::to_string(column - 1);
        first = 0;
      }
    }
  }
  return runs;
}

// A to Z, starting over after 26. No letter is a space, so a cell shows up in ChangedCells even
// when the write leaves its attribute at 07h, as WriteChars does.
text::String Letters(uint8_t count) {
  std::string s;
  for (uint8_t i = 0; i < count; ++i)
    s += char('A' + i % 26);
  return FromStd(s);
}

using TextScreenTest = screen_test::ScreenTest;

struct BindCase {
  const char* name;
  emulated::Profile profile;
  // What Buffer() must report: the segment of the colour or of the monochrome adapter, at offset
  // 0.
  pc::FarPtr videoBase;
  uint8_t rows;

  friend void PrintTo(const BindCase& c, std::ostream* os) { *os << c.name; }
};

// A default profile with only the number of rows changed; the 50-row case uses it to show that the
// depth comes from the display and is not fixed at 25.
emulated::Profile VgaRows(uint8_t rows) {
  emulated::Profile profile;
  profile.rows = rows;
  return profile;
}

// Not built on ScreenTest: each case needs its own profile, so the test body creates the machine
// itself.
class Binding : public testing::TestWithParam<BindCase> {};

TEST_P(Binding, MainScreenIsTheDisplay) {
  // The machine has to exist before the modules start, since the main screen binds to the display
  // it finds then.
  emulated::Machine pc{GetParam().profile};
  screen::StartThroughScreenKit();
  EXPECT_EQ(MainScreen->Width(), 80);
  EXPECT_EQ(MainScreen->Depth(), GetParam().rows);
  EXPECT_EQ(MainScreen->Buffer(), GetParam().videoBase);
  EXPECT_EQ(MainScreen->GetWindow(), (screen::Rect{1, 1, 80, GetParam().rows}));
  EXPECT_EQ(MainScreen->HighlightMark(), '~');

  // The bottom right cell is the last one that a wrong width or depth would still let through; on
  // the 50-row display it lies well below row 25.
  MainScreen->WriteAt(80, GetParam().rows, 0x1F, "Z"_cp866);
  EXPECT_EQ(pc.CellAt(80, GetParam().rows).character, 'Z');
}

INSTANTIATE_TEST_SUITE_P(TextScreen, Binding,
                         testing::Values(BindCase{"Vga", emulated::Profile::Vga(),
                                                  pc::MakeFar(pc::ColourVideoSegment, 0), 25},
                                         BindCase{"Vga50Rows", VgaRows(50),
                                                  pc::MakeFar(pc::ColourVideoSegment, 0), 50},
                                         BindCase{"Mda", emulated::Profile::Mda(),
                                                  pc::MakeFar(pc::MonochromeVideoSegment, 0), 25}),
                         [](const auto& info) { return std::string(info.param.name); });

// Under DESQview the screen reports the multitasker's shadow buffer, but its writes still go to
// video memory.
TEST(TextScreenDesqview, BufferIsTheShadowWritesGoToVideoMemory) {
  // The flag has to be in the profile before the machine is built, because the screen picks its
  // buffer address during start-up.
  emulated::Profile profile;
  profile.desqview = true;
  emulated::Machine pc{profile};
  screen::StartThroughScreenKit();
  EXPECT_EQ(MainScreen->Buffer(), pc::MakeFar(0xD000, 0));

  MainScreen->WriteAt(3, 2, 0x1F, "dv"_cp866);
  EXPECT_EQ(TextAt(pc, 3, 2, 2), "dv");
  // Cell (3, 2) lies one row of 80 cells and two more cells into the buffer, at two bytes each:
  // (80 + 2) * 2 = 164. The byte there is still 0, so the 'd' did not go to the shadow buffer.
  EXPECT_EQ(pc.memory().Byte(pc::MakeFar(0xD000, (80 + 2) * 2)), 0);
}

TEST_F(TextScreenTest, WriteAtWithAttributeZeroKeepsTheAttributes) {
  // Both rows get 4Eh first, so that a kept attribute can be told from the 07h of the blank
  // display.
  MainScreen->PaintAttr(1, 3, 10, 4, 0x4E);
  MainScreen->WriteAt(2, 3, 0, "abc"_cp866);
  // The same text with a non-zero attribute recolours just its own three cells, columns 2 to 4.
  // WriteChars then puts "de" in columns 6 and 7, which stay 4Eh.
  MainScreen->WriteAt(2, 4, 0x1F, "abc"_cp866);
  MainScreen->WriteChars(6, 4, "de"_cp866);

  EXPECT_EQ(TextAt(pc, 1, 3, 5), " abc ");
  EXPECT_EQ(AttrsAt(pc, 1, 3, 5), "4E4E4E4E4E");
  EXPECT_EQ(TextAt(pc, 1, 4, 8), " abc de ");
  EXPECT_EQ(AttrsAt(pc, 1, 4, 8), "4E1F1F1F4E4E4E4E");
}

struct WriteCase {
  const char* name;
  // Takes the screen as an argument, so a case can set a window before it writes.
  std::function<void(TextScreen&)> write;
  // The expected result of ChangedCells; an empty string means that the write must touch nothing.
  std::string changed;

  friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class Writes : public TextScreenTest, public testing::WithParamInterface<WriteCase> {};

// The fixture builds a new machine for each case, so every cell reported comes from this one
// write.
TEST_P(Writes, TouchExactlyTheseCells) {
  GetParam().write(*MainScreen);
  EXPECT_EQ(ChangedCells(pc), GetParam().changed);
}

// Window (10, 5, 20, 8): coordinates count from its top-left corner, text right of it and rows
// below it are dropped.
std::vector<WriteCase> WindowCases() {
  // Wraps a write so that the window is set first. The inner lambda holds `write` by value because
  // it is called long after inWindow has returned.
  auto inWindow = [](std::function<void(TextScreen&)> write) {
    return [write](TextScreen& s) {
      s.SetWindow(10, 5, 20, 8);
      write(s);
    };
  };
  // Display column is 10 + column - 1 and row is 5 + row - 1. WriteAt(5, 2) with 20 letters thus
  // starts at column 14 of row 6 and would end at 33, but the window cuts it at 20.
  return {
      {"TextCutAtTheRightEdge", inWindow([](TextScreen& s) { s.WriteAt(5, 2, 0x1F, Letters(20)); }),
       "6:14-20"},
      {"CharsCutAtTheRightEdge", inWindow([](TextScreen& s) { s.WriteChars(5, 2, Letters(20)); }),
       "6:14-20"},
      {"LastColumnOfTheWindow", inWindow([](TextScreen& s) { s.WriteAt(11, 1, 0x1F, Letters(3)); }),
       "5:20-20"},
      {"RightOfTheWindow", inWindow([](TextScreen& s) { s.WriteAt(12, 1, 0x1F, Letters(3)); }), ""},
      {"LastRowOfTheWindow", inWindow([](TextScreen& s) { s.WriteAt(1, 4, 0x1F, Letters(2)); }),
       "8:10-11"},
      {"BelowTheWindow", inWindow([](TextScreen& s) { s.WriteAt(1, 5, 0x1F, Letters(5)); }), ""},
      {"AttrRunCutAtTheRightEdge", inWindow([](TextScreen& s) { s.PaintAttr(8, 1, 17, 1, 0x1F); }),
       "5:17-20"},
      // A column this far right must not wrap round to the window's left.
      {"FarRightDoesNotWrap", inWindow([](TextScreen& s) { s.PaintAttr(250, 1, 250, 1, 0x1F); }),
       ""},
      {"AreaClippedToTheWindow",
       inWindow([](TextScreen& s) { s.FillArea(1, 1, 20, 9, 0x1F, '#'); }),
       "5:10-20 6:10-20 7:10-20 8:10-20"},
      {"CentredInTheWindow",
       [](TextScreen& s) {
         // The window is 20 columns wide, so ten letters start at window column (20 - 10) / 2 = 5,
         // which is display column 14.
         s.SetWindow(10, 5, 29, 8);
         s.WriteCentred(1, 0x1F, Letters(10));
       },
       "5:14-23"},
  };
}

INSTANTIATE_TEST_SUITE_P(Window, Writes, testing::ValuesIn(WindowCases()),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<WriteCase> PlacementCases() {
  // The expected start is (80 - length) / 2 rounded down, but at least 1: 15 letters give 32,
  // while 80 and 90 letters give 0 or less and start at column 1.
  auto centred = [](uint8_t length) {
    return [length](TextScreen& s) { s.WriteCentred(2, 0x1F, Letters(length)); };
  };
  // WriteBetween splits the free space: 5 to 75 is 71 columns, 63 letters leave 8, so 4 stay free
  // on the left and the text starts at 9. Text that is too long starts at the left column and runs
  // past the right one. WriteRight starts at 10 - 3 + 1 = 8 for three letters; for twelve that
  // would be -1, so it starts at 1 and runs on to 12.
  return {
      // Window off: nothing is clipped, text runs on at the start of the next row.
      {"WrapsAtTheRowsEnd", [](TextScreen& s) { s.WriteAt(75, 3, 0x1F, Letters(10)); },
       "3:75-80 4:1-4"},
      {"CentredTen", centred(10), "2:35-44"},
      {"CentredFifteen", centred(15), "2:32-46"},
      {"CentredFortyFour", centred(44), "2:18-61"},
      {"CentredEighty", centred(80), "2:1-80"},
      {"CentredLongerThanTheRow", centred(90), "2:1-80 3:1-10"},
      {"Between", [](TextScreen& s) { s.WriteBetween(5, 75, 2, 0x1F, Letters(63)); }, "2:9-71"},
      {"BetweenFilled", [](TextScreen& s) { s.WriteBetween(5, 14, 2, 0x1F, Letters(10)); },
       "2:5-14"},
      {"BetweenTooLong", [](TextScreen& s) { s.WriteBetween(5, 14, 2, 0x1F, Letters(12)); },
       "2:5-16"},
      {"RightEndsAtTheColumn", [](TextScreen& s) { s.WriteRight(10, 2, 0x1F, Letters(3)); },
       "2:8-10"},
      {"RightTooLongStartsAtOne", [](TextScreen& s) { s.WriteRight(10, 2, 0x1F, Letters(12)); },
       "2:1-12"},
      {"DownStopsAtTheLastRow", [](TextScreen& s) { s.WriteDown(5, 23, 0x1F, Letters(5)); },
       "23:5-5 24:5-5 25:5-5"},
      {"DownBelowTheDisplay", [](TextScreen& s) { s.WriteDown(5, 26, 0x1F, Letters(2)); }, ""},
      {"EmptyText", [](TextScreen& s) { s.WriteAt(5, 5, 0x1F, text::TextView{}); }, ""},
  };
}

INSTANTIATE_TEST_SUITE_P(Placement, Writes, testing::ValuesIn(PlacementCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The placement cases state which cells a downward write touches, but not what is in them; this
// one checks that the characters come in order and that the last two are dropped.
TEST_F(TextScreenTest, WriteDownPutsOneCharacterPerRow) {
  MainScreen->WriteDown(5, 23, 0x1F, "abcde"_cp866);
  EXPECT_EQ(TextAt(pc, 5, 23, 1) + TextAt(pc, 5, 24, 1) + TextAt(pc, 5, 25, 1), "abc");
}

struct HighlightCase {
  const char* text;
  std::string shown;
  // Two hex digits per cell; the trailing 07 entries prove that nothing is painted past the
  // visible text.
  std::string attrs;  // of the eight cells from column 10
  friend void PrintTo(const HighlightCase& c, std::ostream* os) { *os << c.text; }
};

class Highlighted : public TextScreenTest, public testing::WithParamInterface<HighlightCase> {};

TEST_P(Highlighted, MarksSwitchAttributesAndAreNotShown) {
  // Text starts in 1Fh and each mark toggles between 1Fh and 4Eh. In "ab~cd~ef" only "cd" is in
  // 4Eh; in "~~ab" the two marks cancel out; in "~ab" the missing second mark leaves 4Eh on to the
  // end.
  MainScreen->WriteHighlighted(10, 2, 0x4E, 0x1F, FromStd(GetParam().text));
  EXPECT_EQ(TextAt(pc, 10, 2, 8), GetParam().shown);
  EXPECT_EQ(AttrsAt(pc, 10, 2, 8), GetParam().attrs);
  EXPECT_EQ(pc.CellAt(9, 2).attribute, BlankAttr);
}

INSTANTIATE_TEST_SUITE_P(TextScreen, Highlighted,
                         testing::Values(HighlightCase{"~A~BC", "ABC     ", "4E1F1F0707070707"},
                                         HighlightCase{"ab~cd~ef", "abcdef  ", "1F1F4E4E1F1F0707"},
                                         HighlightCase{"~ab", "ab      ", "4E4E070707070707"},
                                         HighlightCase{"ab~", "ab      ", "1F1F070707070707"},
                                         HighlightCase{"~~ab", "ab      ", "1F1F070707070707"},
                                         HighlightCase{"a~b~c~d", "abcd    ", "1F4E1F4E07070707"},
                                         HighlightCase{"plain", "plain   ", "1F1F1F1F1F070707"}));

// Attribute 0 means something else here than in WriteAt: it is stored as a colour instead of
// keeping what the cell had.
TEST_F(TextScreenTest, FillAreaWithAttributeZeroIsBlackOnBlack) {
  MainScreen->FillArea(2, 2, 4, 3, 0, '#');
  EXPECT_EQ(TextAt(pc, 1, 2, 5) + TextAt(pc, 1, 3, 5),
            " ### "
            " ### ");
  EXPECT_EQ(AttrsAt(pc, 1, 2, 5) + AttrsAt(pc, 1, 3, 5),
            "0700000007"
            "0700000007");
  EXPECT_EQ(ChangedCells(pc), "2:2-4 3:2-4");
}

TEST_F(TextScreenTest, ClearFillsTheWholeDisplay) {
  MainScreen->Clear(0x1E, '.');
  std::string everyRow;
  // Builds "1:1-80 2:1-80" and so on up to row 25, in the format of ChangedCells. That shows that
  // every cell changed; the loop below checks, on the first and last row, what it changed to.
  for (int row = 1; row <= 25; ++row)
    everyRow += (row > 1 ? " " : "") + std::to_string(row) + ":1-80";
  EXPECT_EQ(ChangedCells(pc), everyRow);
  for (uint8_t row : {1, 25}) {
    EXPECT_EQ(TextAt(pc, 1, row, 80), std::string(80, '.'));
    EXPECT_EQ(AttrsAt(pc, 1, row, 2) + AttrsAt(pc, 79, row, 2), "1E1E1E1E");
  }
}

TEST_F(TextScreenTest, ReadCellReadsTheDisplayWhicheverScreenAsks) {
  MainScreen->WriteAt(12, 6, 0x5A, "Q"_cp866);
  TextScreen off;
  // The off-screen buffer is large enough to hold a cell (12, 6) of its own, blank in 1Fh. Reading
  // 'Q' in 5Ah therefore shows that the cell came from the display.
  off.Setup(20, 10, 0x1F);

  // Both outputs start at a value that the test does not expect, so a ReadCell that left them
  // alone would fail.
  uint8_t character = 0;
  screen::CellAttr attr = 0;
  off.ReadCell(12, 6, attr, character);
  EXPECT_EQ(character, 'Q');
  EXPECT_EQ(attr, 0x5A);

  // Relative to the asking screen's window.
  MainScreen->SetWindow(10, 5, 20, 8);
  // Window cell (3, 2) is display cell (10 + 3 - 1, 5 + 2 - 1) = (12, 6), the one written above.
  EXPECT_EQ(MainScreen->ReadAttr(3, 2), 0x5A);
}

TEST_F(TextScreenTest, OffScreenSetupClearsItsOwnBufferAndLeavesTheDisplay) {
  TextScreen off;
  off.Setup(10, 4, 0x1F);
  // Only 'x' and 'y' fit, in columns 9 and 10; 'z' is dropped and must not run on to another row.
  off.WriteAt(9, 4, 0x4E, "xyz"_cp866);  // cut at its window, which is the whole buffer

  EXPECT_EQ(off.Width(), 10);
  EXPECT_EQ(off.Depth(), 4);
  EXPECT_EQ(off.GetWindow(), (screen::Rect{1, 1, 10, 4}));
  uint32_t buffer = pc::Linear(off.Buffer());
  // Reads a cell straight from memory as a word, with rows of 10 cells: the attribute is the high
  // byte and the character the low one, so 1F20h is a space in 1Fh.
  auto cellAt = [&](int column, int row) {
    return pc.memory().Word(buffer + uint32_t(((row - 1) * 10 + column - 1) * 2));
  };
  EXPECT_EQ(cellAt(1, 1), 0x1F20);
  EXPECT_EQ(cellAt(8, 4), 0x1F20);
  EXPECT_EQ(cellAt(9, 4), 0x4E00 | 'x');
  EXPECT_EQ(cellAt(10, 4), 0x4E00 | 'y');
  EXPECT_EQ(ChangedCells(pc), "");
}

// A screen of 4 x 2 cells (16 bytes) with a guard block right behind it on the heap.
TEST_F(TextScreenTest, WritesPastTheLastCellLeaveTheMemoryAfterTheBuffer) {
  TextScreen off;
  off.Setup(4, 2, 0x1F);
  uint8_t* guard = static_cast<uint8_t*>(runtime::Allocate(16));
  // Everything below rests on the guard starting right at the buffer's end, hence ASSERT: with a
  // gap between them, an overrun could go unnoticed.
  ASSERT_EQ(pc::Linear(pc::FarAddressOf(guard)), pc::Linear(off.Buffer()) + 16);
  for (int i = 0; i < 16; ++i)
    guard[i] = 0xEE;

  off.ResetWindow();  // window off: nothing clips but the buffer's end
  // Only two cells are left from (3, 2) to the end of the buffer, so six of the eight letters have
  // nowhere to go.
  off.WriteAt(3, 2, 0x4E, "abcdefgh"_cp866);
  off.WriteChars(4, 2, "zzzz"_cp866);
  off.PaintAttr(1, 1, 80, 25, 0x2A);
  // With this window on, clipping to the window alone would let rows 3 to 25 through, so the
  // buffer's own size has to stop the writes.
  off.SetWindow(1, 1, 80, 25);  // a window larger than the buffer
  off.FillArea(1, 2, 80, 25, 0x3B, '#');
  off.WriteDown(1, 1, 0x1F, "vvvvvvvv"_cp866);

  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(guard[i], 0xEE) << i;
  uint32_t buffer = pc::Linear(off.Buffer());
  // The order of the writes decides what is left: FillArea covers row 2 with '#', then WriteDown
  // puts 'v' in column 1 of both rows. Cell (4, 2), at (4 + 3) * 2 = 14 bytes, keeps its '#'.
  EXPECT_EQ(pc.memory().Word(buffer), 0x1F00 | 'v');       // (1, 1)
  EXPECT_EQ(pc.memory().Word(buffer + 14), 0x3B00 | '#');  // (4, 2), the last cell
}

TEST_F(TextScreenTest, DestructorGivesBufferAndWriterBack) {
  // Taken before the constructor runs, so that the writer the screen allocates is counted as well
  // as the buffer.
  uint32_t freeBefore = runtime::FreeBytes();
  {
    TextScreen off;
    off.Setup(20, 10, 0x1F);
    // The buffer alone takes 20 * 10 * 2 = 400 bytes; the strict comparison also demands something
    // for the writer.
    EXPECT_LT(runtime::FreeBytes(), freeBefore - 400);
  }
  EXPECT_EQ(runtime::FreeBytes(), freeBefore);
}

// Counts the calls of the mouse driver's show, hide and status functions on their way to it.
struct PointerCalls {
  int show = 0;
  int hide = 0;
  int status = 0;
};
// Global because the handler is a plain function without access to the fixture; it outlives each
// test, so the fixture has to reset it.
PointerCalls pointerCalls;

bool CountPointerCalls(pc::Regs& regs) {
  if (regs.ax == 1) ++pointerCalls.show;
  if (regs.ax == 2) ++pointerCalls.hide;
  if (regs.ax == 3) ++pointerCalls.status;
  // False lets the call go on to the driver, so the pointer really is hidden and shown while the
  // calls are counted.
  return false;
}

class PointerTest : public TextScreenTest {
 protected:
  static constexpr uint8_t CountingEntry = 3;
  PointerTest() {
    // Shown before the counter is hooked in, so this call is not counted and each test starts with
    // a visible pointer.
    input::MainMouse->Show();
    // The current vector is read as an argument before SetVector replaces it, which gives the
    // counting handler the driver to pass calls on to.
    runtime::SetVector(pc::MouseDriverVector,
                       pc::BindHandlerEntry(CountingEntry, CountPointerCalls,
                                            runtime::GetVector(pc::MouseDriverVector)));
    pointerCalls = {};
  }
};

struct ZoneCase {
  const char* name;
  // Where the pointer stands, in display cells; the text itself is at the same place in every
  // case.
  uint8_t column;
  uint8_t row;
  bool hidden;

  friend void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }
};

class PointerZone : public PointerTest, public testing::WithParamInterface<ZoneCase> {};

// "abcde" at (10, 5): the zone runs from column 10 to column 15, one past the text, on row 5.
TEST_P(PointerZone, HiddenOnlyWhenOnTheWrittenRowUpToOnePastTheText) {
  pc.mouse().MoveToCell(GetParam().column, GetParam().row);
  MainScreen->WriteAt(10, 5, 0x1F, "abcde"_cp866);
  MainScreen->WriteChars(10, 5, "ABCDE"_cp866);

  // Two writes cover the same cells, and each must hide and show the pointer once, or not at all
  // when it is outside the zone.
  int expected = GetParam().hidden ? 2 : 0;
  EXPECT_EQ(pointerCalls.hide, expected);
  EXPECT_EQ(pointerCalls.show, expected);
  EXPECT_TRUE(pc.mouse().PointerShown());
  EXPECT_TRUE(input::MainMouse->IsShown());
  EXPECT_EQ(TextAt(pc, 10, 5, 5), "ABCDE");
}

INSTANTIATE_TEST_SUITE_P(TextScreen, PointerZone,
                         testing::Values(ZoneCase{"FirstColumn", 10, 5, true},
                                         ZoneCase{"LastCharacter", 14, 5, true},
                                         ZoneCase{"OnePastTheText", 15, 5, true},
                                         ZoneCase{"TwoPastTheText", 16, 5, false},
                                         ZoneCase{"LeftOfTheText", 9, 5, false},
                                         ZoneCase{"RowAbove", 12, 4, false},
                                         ZoneCase{"RowBelow", 12, 6, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerTest, ZoneIsInAbsoluteCellsWhileTheWindowIsOn) {
  MainScreen->SetWindow(20, 10, 40, 15);
  // Display cell (22, 11) is window cell (3, 2): 20 + 3 - 1 and 10 + 2 - 1. Comparing the pointer
  // with the window coordinates instead would miss it.
  pc.mouse().MoveToCell(22, 11);
  MainScreen->WriteAt(3, 2, 0x1F, "x"_cp866);
  EXPECT_EQ(pointerCalls.hide, 1);
}

TEST_F(PointerTest, HiddenPointerIsNeitherAskedNorShown) {
  input::MainMouse->Hide();
  // Hide itself goes through the counting handler, so the counts are cleared again before the
  // writes under test.
  pointerCalls = {};
  pc.mouse().MoveToCell(10, 5);
  MainScreen->WriteAt(10, 5, 0x1F, "abcde"_cp866);
  MainScreen->PaintAttr(1, 1, 80, 25, 0x1F);
  EXPECT_EQ(pointerCalls.hide + pointerCalls.show + pointerCalls.status, 0);
  EXPECT_FALSE(pc.mouse().PointerShown());
}

// The pointer is far from the painted cells and is hidden all the same; the status count of 0
// shows that its position is not even asked for.
TEST_F(PointerTest, PaintAttrHidesThePointerAnywhere) {
  pc.mouse().MoveToCell(70, 20);
  MainScreen->PaintAttr(1, 1, 2, 2, 0x1F);
  EXPECT_EQ(pointerCalls.hide, 1);
  EXPECT_EQ(pointerCalls.show, 1);
  EXPECT_EQ(pointerCalls.status, 0);
}

}  // namespace

namespace {

// A driver that draws its pointer into video memory: a cell read under the pointer is the
// screen's, and the pointer is drawn again after the read.
class DrawnPointer : public screen_test::ScreenTest {
 protected:
  // Static because the constructor calls it to make the argument for its base class, before the
  // fixture itself exists.
  static emulated::Profile Drawn() {
    emulated::Profile profile;
    profile.mousePointerDrawn = true;
    return profile;
  }
  DrawnPointer() : ScreenTest(Drawn()) {}
};

TEST_F(DrawnPointer, ACellReadUnderThePointerIsTheScreensNotThePointers) {
  MainScreen->WriteAt(3, 2, 0x10, FromStd("ab"));
  pc.mouse().MoveToCell(3, 2);
  input::MainMouse->Show();
  // Makes sure that the pointer really is drawn over the cell, which now holds 67h instead of 10h.
  // Without this the reads below could succeed with no pointer in the way.
  ASSERT_EQ(pc.CellAt(3, 2).attribute, 0x67);
  screen::CellAttr attr = 0;
  uint8_t character = 0;
  MainScreen->ReadCell(3, 2, attr, character);
  EXPECT_EQ(attr, 0x10);
  EXPECT_EQ(character, 'a');
  EXPECT_EQ(MainScreen->ReadAttr(3, 2), 0x10);
  // Checked after both ReadCell and ReadAttr, so neither of them may leave the pointer off the
  // display.
  EXPECT_EQ(pc.CellAt(3, 2).attribute, 0x67) << "the pointer is back";
  EXPECT_TRUE(input::MainMouse->IsShown());
}

}  // namespace
