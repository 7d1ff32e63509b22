// The terminal renderer: the bytes of a whole frame, of the cells that changed, the moves between
// them, the colours of both modes, blink, the code page as UTF-8 and the cursor.
#include "platform/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/utf8_text.h"
#include "tests/platform/terminal/model_terminal.h"

namespace {

using terminal::ColourMode;
using terminal::CursorShape;
using terminal::TerminalCapabilities;
using terminal::TerminalRenderer;
using terminal_test::BlockStart;
using terminal_test::Frame;
using terminal_test::Grey;
using terminal_test::HiddenStart;
using terminal_test::ModelTerminal;
using terminal_test::UnderlineStart;

// The whole-frame preamble: attributes reset and the screen cleared, then home.
const std::string Cleared = "\x1b[0m\x1b[2J\x1b[H";

// An xterm's capabilities, with cursor shapes: the struct's defaults.
TerminalCapabilities Xterm(ColourMode colours) {
  // Only the colour mode is named; the other fields keep their default initializers, so changing a
  // default in the struct changes the bytes that the tests below expect.
  return {.colours = colours};
}

TEST(TerminalRendererTest, FirstFrameIsDrawnWhole) {
  Frame frame(3, 2);
  frame.Put(1, 1, "abc", 0x1F);
  frame.Put(1, 2, "de", 0x4E);
  frame.cursorColumn = 2;
  frame.cursorRow = 2;
  TerminalRenderer renderer(Xterm(ColourMode::Standard));
  // 0x1F is colour 15 on 1, hence 97;44, and 0x4E is 14 on 4, hence 93;41. Nothing was put in the
  // third cell of row 2, so it is a blank in the frame's own attribute, 37;40. The cursor comes
  // after the cells: its column, its shape, then its visibility.
  EXPECT_EQ(renderer.Render(frame.Image()), Cleared +
                                                "\x1b[0;97;44mabc"
                                                "\r\n\x1b[93;41mde\x1b[37;40m "
                                                "\x1b[2G\x1b[2 q\x1b[?25h");
}

TEST(TerminalRendererTest, UnchangedFrameSendsNothing) {
  Frame frame(80, 25);
  frame.Put(5, 3, "Kelvorin", 0x1E);
  frame.cursorColumn = 9;
  frame.cursorRow = 10;
  // Both cursor states are tried, since a cursor already hidden must be remembered just as a shown
  // one is, or its sequence would go out again with each frame.
  for (uint8_t start : {BlockStart, HiddenStart}) {
    frame.cursorStartLine = start;
    // A new renderer for each state: its first Render sends the whole frame, and only the second
    // is compared.
    TerminalRenderer renderer(Xterm(ColourMode::Direct));
    renderer.Render(frame.Image());
    EXPECT_EQ(renderer.Render(frame.Image()), "");
  }
}

struct ChangeCase {
  std::string name;
  std::vector<std::pair<int, int>> changedCells;  // column and row, written 'X' in grey
  uint8_t gapAttribute;                           // of the cells around them
  std::string expected;                           // the cursor then goes home
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ChangeCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const ChangeCase& change, std::ostream* out) {
  *out << change.name;
}

class ChangedCellsTest : public testing::TestWithParam<ChangeCase> {};

// Row 5 reads "abcdefghij..." in the gap attribute before the change.
TEST_P(ChangedCellsTest, SendsOnlyTheCellsWithTheShortestMoves) {
  const ChangeCase& change = GetParam();
  Frame frame(80, 25, change.gapAttribute);
  std::string letters;
  for (int i = 0; i < 80; ++i)
    letters += char('a' + i % 26);
  // Row 4 holds the letters as well, for the cases that change its last column and then go on into
  // row 5.
  frame.Put(1, 4, letters, change.gapAttribute);
  frame.Put(1, 5, letters, change.gapAttribute);
  // This overwrites columns 1 and 2 only; from column 3 on the letters stay, so column 11 still
  // reads 'k'.
  frame.Put(1, 5, "\xC9\xCD", change.gapAttribute);  // box drawing: three bytes each
  TerminalRenderer renderer(Xterm(ColourMode::Standard));
  renderer.Render(frame.Image());
  // The new cells are grey, so with a grey gap attribute the pen needs no change, while with 0x1F
  // each case must first switch to 37;40.
  for (auto [column, row] : change.changedCells)
    frame.Put(column, row, "X", Grey);
  EXPECT_EQ(renderer.Render(frame.Image()), change.expected + "\x1b[H");
}

// Crossing a gap is a matter of bytes. The 'k' at column 11 costs one byte to rewrite, against
// three for a cursor-forward. In 0x1F the same letter would need colour changes around it, so the
// move wins. The glyph at column 2 takes three bytes itself, and there the move is expected too.
// Nine cells, columns 11 to 19, are crossed by a four-byte move.
INSTANTIATE_TEST_SUITE_P(
    Moves, ChangedCellsTest,
    testing::Values(
        ChangeCase{"OneCellNewAttribute", {{10, 5}}, 0x1F, "\x1b[5;10H\x1b[37;40mX"},
        ChangeCase{"OneCellSameAttribute", {{10, 5}}, Grey, "\x1b[5;10HX"},
        ChangeCase{"RunOfTwo", {{10, 5}, {11, 5}}, 0x1F, "\x1b[5;10H\x1b[37;40mXX"},
        ChangeCase{"OneCellGapRewritten", {{10, 5}, {12, 5}}, Grey, "\x1b[5;10HXkX"},
        ChangeCase{"GapOfOtherAttributeSkipped",
                   {{10, 5}, {12, 5}},
                   0x1F,
                   "\x1b[5;10H\x1b[37;40mX\x1b[CX"},
        ChangeCase{"WideGlyphGapSkipped", {{1, 5}, {3, 5}}, Grey, "\x1b[5HX\x1b[CX"},
        ChangeCase{"LongGapSkipped", {{10, 5}, {20, 5}}, Grey, "\x1b[5;10HX\x1b[9CX"},
        ChangeCase{"LastColumnThenNextRow", {{80, 4}, {1, 5}}, Grey, "\x1b[4;80HX\r\nX"},
        ChangeCase{"LastColumnThenNextRowInside", {{80, 4}, {2, 5}}, Grey, "\x1b[4;80HX\x1b[5;2HX"},
        ChangeCase{"TwoRowsApart", {{3, 2}, {3, 9}}, Grey, "\x1b[2;3HX\x1b[9;3HX"}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

// Here `expected` holds only the bytes that follow the written cell; the test puts the cell's own
// bytes in front.
struct CursorMoveCase {
  uint8_t column;
  uint8_t row;
  std::string expected;
};

// After the cell at (10, 5) the cursor stands at (11, 5).
TEST(TerminalRendererTest, CursorTakesTheShortestMoveAfterTheCells) {
  // To column 14 three spaces are one byte shorter than a cursor-forward by 3, and they may be
  // written because columns 11 to 13 are grey blanks already, in the pen's colours. To column 20
  // nine spaces would cost more than the four-byte move. A column of 1 is left out of the absolute
  // address, and so is a row of 1 with it.
  for (const CursorMoveCase& move : std::vector<CursorMoveCase>{{11, 5, ""},
                                                                {1, 5, "\r"},
                                                                {3, 5, "\x1b[3G"},
                                                                {10, 5, "\x1b[D"},
                                                                {14, 5, "   "},
                                                                {20, 5, "\x1b[9C"},
                                                                {1, 6, "\r\n"},
                                                                {11, 6, "\x1b[6;11H"},
                                                                {1, 1, "\x1b[H"},
                                                                {1, 20, "\x1b[20H"}}) {
    Frame frame(80, 25);
    TerminalRenderer renderer(Xterm(ColourMode::Standard));
    // This whole frame is only the starting point; its bytes are dropped so that the next Render
    // gives just the cell and the cursor's move.
    renderer.Render(frame.Image());
    frame.Put(10, 5, "X", Grey);
    frame.cursorColumn = move.column;
    frame.cursorRow = move.row;
    EXPECT_EQ(renderer.Render(frame.Image()), "\x1b[5;10HX" + move.expected)
        << int(move.column) << "," << int(move.row);
  }
}

// Two notations of one colour: the SGR codes of the standard mode, and the red;green;blue text
// that follows 38;2; or 48;2; in the direct mode. Zero can mark a missing background because the
// real codes are 40 to 47.
struct ColourCase {
  uint8_t colour;
  int standardForeground;
  int standardBackground;  // 0: not a background colour
  std::string rgb;
};

// Entry n must describe colour n: the model tests below index this table with the bits of an
// attribute byte. The code page's colours and SGR's number red and blue the other way round, so
// colour 1 gives 34 and colour 4 gives 31.
const std::vector<ColourCase> Colours = {
    {0, 30, 40, "0;0;0"},       {1, 34, 44, "0;0;170"},     {2, 32, 42, "0;170;0"},
    {3, 36, 46, "0;170;170"},   {4, 31, 41, "170;0;0"},     {5, 35, 45, "170;0;170"},
    {6, 33, 43, "170;85;0"},    {7, 37, 47, "170;170;170"}, {8, 90, 0, "85;85;85"},
    {9, 94, 0, "85;85;255"},    {10, 92, 0, "85;255;85"},   {11, 96, 0, "85;255;255"},
    {12, 91, 0, "255;85;85"},   {13, 95, 0, "255;85;255"},  {14, 93, 0, "255;255;85"},
    {15, 97, 0, "255;255;255"},
};

// The SGR of a 1 x 1 frame's only cell, with the cursor hidden.
std::string WholeFrameSgr(ColourMode mode, uint8_t attribute) {
  Frame frame(1, 1, attribute);
  frame.cursorStartLine = HiddenStart;
  // A renderer made for this one call has no earlier frame, so it sends everything. The single
  // blank comes as a written space, which is why the suffix begins with the end of the SGR and a
  // space.
  std::string out = TerminalRenderer(Xterm(mode)).Render(frame.Image());
  std::string prefix = Cleared + "\x1b[";
  std::string suffix = "m \x1b[?25l";
  // Output of another form comes back behind a word that no expected SGR contains, so the
  // comparison in the caller fails and shows all of it.
  if (!out.starts_with(prefix) || !out.ends_with(suffix)) return "unexpected: " + out;
  return out.substr(prefix.size(), out.size() - prefix.size() - suffix.size());
}

TEST(TerminalRendererTest, ColoursInBothModes) {
  for (const ColourCase& c : Colours) {
    SCOPED_TRACE(int(c.colour));
    EXPECT_EQ(WholeFrameSgr(ColourMode::Standard, c.colour),
              "0;" + std::to_string(c.standardForeground) + ";40");
    EXPECT_EQ(WholeFrameSgr(ColourMode::Direct, c.colour), "0;38;2;" + c.rgb + ";48;2;0;0;0");
    // Bits 4 to 6 of an attribute hold the background and bit 7 is blink, so colours 8 to 15 can
    // be tested as foregrounds only.
    if (c.standardBackground == 0) continue;
    // The colour goes into the high half under bright white: colour 1 gives 0x1F and so 0;97;44.
    uint8_t onColour = uint8_t(c.colour << 4 | 0x0F);
    EXPECT_EQ(WholeFrameSgr(ColourMode::Standard, onColour),
              "0;97;" + std::to_string(c.standardBackground));
    EXPECT_EQ(WholeFrameSgr(ColourMode::Direct, onColour), "0;38;2;255;255;255;48;2;" + c.rgb);
  }
}

// One frame after another, the cell at (1, 1) in each attribute: only what changed is named.
TEST(TerminalRendererTest, AttributeChangesNameOnlyTheChangedParts) {
  struct Step {
    uint8_t attribute;
    std::string sgr;
  };
  // Each entry relies on the one before it, so the order matters. From 0x87 to 0x8F only the
  // foreground changes, 97; then blink goes off, 25, and on again, 5; 0x9F changes the background
  // alone, 44. The last step, to 0x1E, changes foreground and blink but keeps the background, so
  // 44 is not repeated.
  std::vector<Step> steps = {{0x87, "\x1b[0;37;40;5m"}, {0x8F, "\x1b[97m"}, {0x0F, "\x1b[25m"},
                             {0x8F, "\x1b[5m"},         {0x9F, "\x1b[44m"}, {0x1E, "\x1b[93;25m"}};
  Frame frame(1, 1);
  frame.cursorStartLine = HiddenStart;
  TerminalRenderer renderer(Xterm(ColourMode::Standard));
  std::string expected = Cleared;
  for (const Step& step : steps) {
    frame.Put(1, 1, "A", step.attribute);
    EXPECT_EQ(renderer.Render(frame.Image()),
              expected + step.sgr + "A" + (expected == Cleared ? "\x1b[?25l" : ""))
        << std::hex << int(step.attribute);
    // After the first frame the cursor stands past the only column and a carriage return brings it
    // back. The value also differs from Cleared from now on, so the sequence that hides the cursor
    // is expected only once.
    expected = "\r";
  }
}

TEST(TerminalRendererTest, CodePageGlyphsAsUtf8) {
  Frame frame(8, 1);
  // The length is given because the text contains a zero byte, which would end it otherwise. That
  // byte shows as a space. The eight glyphs fill the row, so no blank end is left for an erase.
  frame.Put(1, 1, std::string_view("\x80\xAF\xC9\xCD\xB0\x00\x01\x7F", 8), Grey);
  frame.cursorStartLine = HiddenStart;
  EXPECT_EQ(TerminalRenderer(Xterm(ColourMode::Standard)).Render(frame.Image()),
            Cleared + "\x1b[0;37;40m" + "Ап╔═░ ☺⌂" + "\x1b[?25l");
}

TEST(TerminalRendererTest, CursorShapeFromTheStartLine) {
  struct ShapeCase {
    uint8_t startLine;
    uint8_t cellHeightLines;
    CursorShape shape;
  };
  for (const ShapeCase& c : std::vector<ShapeCase>{{0x20, 16, CursorShape::Hidden},
                                                   {0x2D, 16, CursorShape::Hidden},
                                                   {0x00, 16, CursorShape::Block},
                                                   {0x06, 16, CursorShape::Block},
                                                   {0x07, 16, CursorShape::Underline},
                                                   {0x0E, 16, CursorShape::Underline},
                                                   {0x06, 14, CursorShape::Block},
                                                   {0x0B, 14, CursorShape::Underline},
                                                   {0x03, 8, CursorShape::Block},
                                                   {0x04, 8, CursorShape::Underline},
                                                   {0x26, 8, CursorShape::Hidden}}) {
    EXPECT_EQ(terminal::CursorShapeOf(c.startLine, c.cellHeightLines), c.shape)
        << std::hex << int(c.startLine) << " of " << std::dec << int(c.cellHeightLines);
  }
}

TEST(TerminalRendererTest, CursorShapeAndVisibilitySentOnlyWhenTheyChange) {
  struct Step {
    uint8_t startLine;
    uint8_t row;
    std::string expected;
  };
  // The steps run on one renderer, so each expects only the difference from the last. While
  // hidden, the move to row 7 sends nothing; it is made up for when the cursor shows again, before
  // the sequence that shows it. The underline shape is not sent again there, since it was last set
  // to that.
  std::vector<Step> steps = {
      {BlockStart, 1, ""},
      {UnderlineStart, 1, "\x1b[4 q"},
      {UnderlineStart, 3, "\x1b[3H"},
      {HiddenStart, 3, "\x1b[?25l"},
      {HiddenStart, 7, ""},
      {UnderlineStart, 7, "\x1b[7H\x1b[?25h"},
      {UnderlineStart, 26, "\x1b[?25l"},  // below the last row: hidden
      {BlockStart, 1, "\x1b[H\x1b[2 q\x1b[?25h"},
  };
  Frame frame(80, 25);
  TerminalRenderer renderer(Xterm(ColourMode::Standard));
  // The first frame leaves a visible block at home, which is why the first step expects no bytes.
  renderer.Render(frame.Image());
  for (const Step& step : steps) {
    frame.cursorStartLine = step.startLine;
    frame.cursorRow = step.row;
    EXPECT_EQ(renderer.Render(frame.Image()), step.expected)
        << "start " << int(step.startLine) << " row " << int(step.row);
  }
}

TEST(TerminalRendererTest, InvalidatedOrResizedFrameIsDrawnWhole) {
  Frame frame(80, 25);
  frame.Put(1, 1, "Kelvorin", 0x1E);
  frame.cursorStartLine = UnderlineStart;
  // The reference comes from a renderer without history, so the comparisons below also require
  // that the cursor's shape and visibility are sent again.
  std::string whole = TerminalRenderer(Xterm(ColourMode::Direct)).Render(frame.Image());

  TerminalRenderer renderer(Xterm(ColourMode::Direct));
  renderer.Render(frame.Image());
  renderer.Invalidate();
  EXPECT_EQ(renderer.Render(frame.Image()), whole);

  Frame tall(80, 50);
  tall.cursorStartLine = UnderlineStart;
  // The taller frame makes the renderer remember 50 rows; going back to 25 is then a change of
  // size, and must redraw everything though the contents were sent before.
  renderer.Render(tall.Image());
  EXPECT_EQ(renderer.Render(frame.Image()), whole);
}

// Random frames, each a few cells, a run or a whole area changed from the last, drawn on the model:
// after each the model shows the frame exactly. Few glyphs and attributes, so that unchanged cells
// inside the damaged range are common; a narrow frame, so that rows end often.
TEST(TerminalRendererTest, RandomFramesShowExactlyOnAModelTerminal) {
  constexpr int Columns = 7;
  constexpr int Rows = 4;
  // The length of 6 keeps the final zero byte, which shows as a blank just as the space does but
  // is a different byte in the frame.
  const std::string glyphs("a \xC4\xB3\x80\x00", 6);
  const std::vector<uint8_t> attributes = {0x07, 0x1F, 0x9E, 0x4C};
  // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing step
  // number can be reproduced.
  std::mt19937 random(866);
  auto pick = [&](int size) { return int(random() % unsigned(size)); };
  Frame frame(Columns, Rows);
  ModelTerminal model(Columns, Rows);
  TerminalRenderer renderer(Xterm(ColourMode::Standard));
  for (int step = 0; step < 2000; ++step) {
    // One step in four makes as many changes as the frame has cells; the others change one to
    // four.
    int changes = pick(4) == 0 ? Columns * Rows : 1 + pick(4);
    int column = 1 + pick(Columns);
    int row = 1 + pick(Rows);
    uint8_t attribute = attributes[pick(attributes.size())];
    for (int i = 0; i < changes; ++i) {
      if (pick(2) == 0) attribute = attributes[pick(attributes.size())];
      frame.Put(column, row, std::string(1, glyphs[pick(glyphs.size())]), attribute);
      // Writing runs on into the next row, and from the last row back to the first: row 4 gives 4
      // % 4 + 1 = 1.
      if (++column > Columns) column = 1, row = row % Rows + 1;
      if (pick(3) == 0) column = 1 + pick(Columns);
    }
    frame.cursorColumn = uint8_t(1 + pick(Columns));
    frame.cursorRow = uint8_t(1 + pick(Rows));
    frame.cursorStartLine = pick(4) == 0 ? HiddenStart : BlockStart;
    if (pick(50) == 0) renderer.Invalidate();
    // The model lives through all the steps, so a changed cell that the renderer wrongly left out
    // stays wrong and is found by the comparison below.
    model.Feed(renderer.Render(frame.Image()));
    // A fatal assertion inside a called function returns from that function only, so the test
    // itself has to look for one and stop.
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    for (int r = 1; r <= Rows; ++r) {
      for (int c = 1; c <= Columns; ++c) {
        // Cells lie row by row, two bytes each, glyph and then attribute, while r and c count from
        // 1. Column 3 of row 2 starts at ((2 - 1) * 7 + 3 - 1) * 2 = 18.
        const uint8_t* cell = &frame.cells[((r - 1) * Columns + c - 1) * 2];
        std::string glyph;
        emulated::AppendCp866AsUtf8(glyph, cell[0]);
        const ModelTerminal::Cell& shown = model.At(c, r);
        SCOPED_TRACE("step " + std::to_string(step) + " at " + std::to_string(c) + "," +
                     std::to_string(r));
        ASSERT_EQ(shown.glyph, glyph);
        ASSERT_EQ(shown.foreground, Colours[cell[1] & 0x0F].standardForeground);
        // Bit 7 is masked off because it is blink, not brightness: 0x9E has background 1, code 44,
        // and blinks.
        ASSERT_EQ(shown.background, Colours[(cell[1] >> 4) & 0x07].standardBackground);
        ASSERT_EQ(shown.blink, (cell[1] & 0x80) != 0);
      }
    }
    // A hidden cursor may stay wherever the drawing ended, so its place is compared only when it
    // shows.
    if (frame.cursorStartLine != HiddenStart) {
      ASSERT_EQ(model.column(), frame.cursorColumn) << "step " << step;
      ASSERT_EQ(model.row(), frame.cursorRow) << "step " << step;
    }
  }
}

// In a larger window the frame shows in the middle and the border stays black: rows that move up
// (as the scanner's window scrolls) and blank row ends are drawn cell by cell, since a scroll or an
// erase would colour the border.
TEST(TerminalRendererTest, AFrameInALargerWindowShowsInItsMiddle) {
  constexpr int Columns = 7;
  constexpr int Rows = 4;
  // Half the spare room, rounded down: (14 - 7) / 2 = 3 columns and (9 - 4) / 2 = 2 rows.
  constexpr int WindowColumns = 14;  // the origin: 3 columns, 2 rows
  constexpr int WindowRows = 9;
  std::mt19937 random(25);
  Frame frame(Columns, Rows, 0x56);
  ModelTerminal model(WindowColumns, WindowRows);
  TerminalRenderer renderer(Xterm(ColourMode::Standard));
  renderer.SetWindow(WindowColumns, WindowRows);
  for (int step = 0; step < 300; ++step) {
    // A new last row under the others moved up, as a scrolling window gives, or a random cell.
    if (step % 2 == 0) {
      // Rows 2 to 4 are copied over rows 1 to 3, two bytes to a cell. The ranges overlap, which
      // std::copy allows because the destination begins before the source.
      std::copy(frame.cells.begin() + Columns * 2, frame.cells.end(), frame.cells.begin());
      frame.Put(1, Rows, std::string(Columns, ' '), 0x56);
      // One to seven letters over the row just blanked, so most lengths leave a blank end that
      // would invite an erase.
      frame.Put(1, Rows, std::string(1 + random() % Columns, char('a' + step % 26)), 0x56);
    } else {
      frame.Put(1 + int(random() % Columns), 1 + int(random() % Rows), "x", 0x1F);
    }
    frame.cursorColumn = uint8_t(1 + random() % Columns);
    frame.cursorRow = uint8_t(1 + random() % Rows);
    frame.cursorStartLine = BlockStart;
    std::string bytes = renderer.Render(frame.Image());
    EXPECT_EQ(bytes.find("\x1b[K"), std::string::npos) << step;
    // No line feed at all is allowed, so even the step to the next row must be made by addressing
    // the cursor.
    EXPECT_EQ(bytes.find('\n'), std::string::npos) << step;
    model.Feed(bytes);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    for (int r = 1; r <= WindowRows; ++r) {
      for (int c = 1; c <= WindowColumns; ++c) {
        SCOPED_TRACE("step " + std::to_string(step) + " at " + std::to_string(c) + "," +
                     std::to_string(r));
        const ModelTerminal::Cell& shown = model.At(c, r);
        // Window coordinates become frame coordinates: the window's cell (4, 3) is the frame's (1,
        // 1), and results outside 1..Columns or 1..Rows belong to the border.
        int fc = c - 3, fr = r - 2;
        if (fc < 1 || fc > Columns || fr < 1 || fr > Rows) {
          ASSERT_EQ(shown.glyph, " ");  // the border: black
          ASSERT_EQ(shown.background, 40);
          continue;
        }
        const uint8_t* cell = &frame.cells[((fr - 1) * Columns + fc - 1) * 2];
        std::string glyph;
        emulated::AppendCp866AsUtf8(glyph, cell[0]);
        ASSERT_EQ(shown.glyph, glyph);
        ASSERT_EQ(shown.background, Colours[(cell[1] >> 4) & 0x07].standardBackground);
      }
    }
    // The frame's cursor position counts from the frame's own corner, so on the model it is
    // shifted by the origin.
    ASSERT_EQ(model.column(), frame.cursorColumn + 3) << "step " << step;
    ASSERT_EQ(model.row(), frame.cursorRow + 2) << "step " << step;
  }
  EXPECT_EQ(renderer.OriginColumns(), 3);
  EXPECT_EQ(renderer.OriginRows(), 2);
}

// The border of a larger window, whole after the first frame: black where the terminal has
// colours, whether it erases in the pen's colours or not (all but the window's last cell on a
// terminal that would scroll there); without colour, the terminal's own. The model fails on a
// scroll that was not meant.
TEST(TerminalRendererTest, ALargerWindowsBorderIsBlackUnlessThereIsNoColour) {
  // Each case pairs two capabilities with a colour mode and the background that the border must
  // end up with. Code 49 is the terminal's default background, as opposed to 40, black.
  struct Case {
    const char* name;
    ColourMode colours;
    bool backColourErase;
    bool wrapsAtOnce;
    int borderBackground;  // SGR's code
  } const cases[] = {
      {"erases in the pen's colours", ColourMode::Standard, true, false, 40},
      {"erases in its own colours", ColourMode::Standard, false, false, 40},
      {"wraps at once", ColourMode::Eight, false, true, 40},
      {"no colour", ColourMode::Monochrome, false, false, 49},
  };
  // The origin is (11 - 6) / 2 = 2 columns and (6 - 3) / 2 = 1 row, so the frame covers columns 3
  // to 8 and rows 2 to 4.
  constexpr int Columns = 6, Rows = 3, WindowColumns = 11, WindowRows = 6;
  for (const Case& one : cases) {
    SCOPED_TRACE(one.name);
    TerminalCapabilities capabilities = Xterm(one.colours);
    capabilities.backColourErase = one.backColourErase;
    capabilities.wrapsAtOnce = one.wrapsAtOnce;
    // The model must behave as the capabilities claim, or the renderer would be judged on the
    // wrong terminal. A terminal that wraps at once is one without a pending wrap, hence the
    // negation.
    ModelTerminal model(WindowColumns, WindowRows,
                        {.backColourErase = one.backColourErase, .pendingWrap = !one.wrapsAtOnce});
    TerminalRenderer renderer(capabilities);
    renderer.SetWindow(WindowColumns, WindowRows);
    // The frame is blue, so a border erased or written with the frame's colours would show up as
    // 44.
    Frame frame(Columns, Rows, 0x1F);
    frame.Put(1, 1, "abcdef", 0x1E);
    model.Feed(renderer.Render(frame.Image()));
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    ASSERT_EQ(renderer.OriginColumns(), 2);
    ASSERT_EQ(renderer.OriginRows(), 1);
    for (int row = 1; row <= WindowRows; ++row) {
      for (int column = 1; column <= WindowColumns; ++column) {
        SCOPED_TRACE(std::to_string(column) + "," + std::to_string(row));
        bool inside = column > 2 && column <= 2 + Columns && row > 1 && row <= 1 + Rows;
        // Writing the bottom right cell would scroll a terminal that wraps at once. It therefore
        // keeps the default background, 49, while the rest of the border is written black.
        bool unwritable = one.wrapsAtOnce && column == WindowColumns && row == WindowRows;
        const ModelTerminal::Cell& shown = model.At(column, row);
        if (inside) {
          // The letters are in the frame's first row, the window's second; column - 3 runs from 0
          // to 5 there, within the literal.
          EXPECT_EQ(shown.glyph, row == 2 ? std::string(1, "abcdef"[column - 3]) : " ");
        } else {
          EXPECT_EQ(shown.glyph, " ");
          EXPECT_EQ(shown.background, unwritable ? 49 : one.borderBackground);
        }
      }
    }
  }
}

// A dialog screen of 80 x 25: title bar, a framed window, a status line.
Frame DialogScreen() {
  Frame frame(80, 25, 0x1F);
  frame.Put(1, 1, std::string(80, ' '), 0x70);
  frame.Put(3, 1, "Kelvorin", 0x70);
  frame.Put(1, 25, std::string(80, ' '), 0x30);
  frame.Put(2, 25, "F1 Help  Alt-X Exit", 0x30);
  // Two corners and 58 bars make 60 columns, 10 to 69, so the right side drawn below has to stand
  // at column 69.
  frame.Put(10, 4, "\xC9" + std::string(58, '\xCD') + "\xBB", 0x1F);
  for (int row = 5; row < 20; ++row) {
    frame.Put(10, row, "\xBA", 0x1F);
    frame.Put(69, row, "\xBA", 0x1F);
  }
  frame.Put(10, 20, "\xC8" + std::string(58, '\xCD') + "\xBC", 0x1F);
  frame.Put(14, 8, "[X] Check memory    [ ] Check boot sector", 0x1E);
  // Column 15 is the X of the first check box, the cell that the size test blanks.
  frame.cursorColumn = 15;
  frame.cursorRow = 8;
  frame.cursorStartLine = UnderlineStart;
  return frame;
}

TEST(TerminalRendererTest, OneChangedCellCostsFarLessThanTheWholeFrame) {
  for (ColourMode mode : {ColourMode::Standard, ColourMode::Direct}) {
    Frame frame = DialogScreen();
    TerminalRenderer renderer(Xterm(mode));
    std::string whole = renderer.Render(frame.Image());
    size_t wholeBytes = whole.size();
    // The whole frame is drawn: every cell shows, though blank ends of rows go by EL.
    ModelTerminal model(80, 25);
    // The size of the whole frame means something only if it really draws every cell, so the model
    // checks that before the sizes are compared.
    model.Feed(whole);
    ASSERT_FALSE(testing::Test::HasFatalFailure());
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        std::string glyph;
        emulated::AppendCp866AsUtf8(glyph, frame.At(column, row)[0]);
        ASSERT_EQ(model.At(column, row),
                  terminal_test::ExpectedCell(mode, glyph, frame.At(column, row)[1]))
            << column << "," << row;
      }
    }
    // Only the glyph differs, X to a space; the attribute is the one the text already had.
    frame.Put(15, 8, " ", 0x1E);
    size_t cellBytes = renderer.Render(frame.Image()).size();
    std::cout << (mode == ColourMode::Direct ? "direct" : "standard")
              << " colour, 80x25: whole frame " << wholeBytes << " bytes, one changed cell "
              << cellBytes << " bytes\n";
    // One cell must cost less than a fiftieth of the whole frame, in either colour mode.
    EXPECT_LT(cellBytes * 50, wholeBytes);
  }
}

TEST(TerminalRendererTest, ColourModeFromColorterm) {
  // A null pointer is what getenv returns for a variable that is not set; it counts the same as an
  // empty or unrecognised value.
  EXPECT_EQ(terminal::ColourModeFromEnvironment(nullptr), ColourMode::Standard);
  EXPECT_EQ(terminal::ColourModeFromEnvironment(""), ColourMode::Standard);
  EXPECT_EQ(terminal::ColourModeFromEnvironment("256color"), ColourMode::Standard);
  EXPECT_EQ(terminal::ColourModeFromEnvironment("truecolor"), ColourMode::Direct);
  EXPECT_EQ(terminal::ColourModeFromEnvironment("24bit"), ColourMode::Direct);
}

// Every private mode that entering sets, leaving resets.
TEST(TerminalRendererTest, LeaveSequenceUndoesEnterSequence) {
  std::string enter = TerminalRenderer::EnterSequence(Xterm(ColourMode::Standard));
  std::string leave = TerminalRenderer::LeaveSequence(Xterm(ColourMode::Standard));
  int modes = 0;
  for (size_t at = enter.find("\x1b[?"); at != std::string_view::npos;
       at = enter.find("\x1b[?", at + 1)) {
    // The sequence that sets a mode ends in 'h'. The text before it, such as "\x1b[?1049", becomes
    // the matching reset once an 'l' is added.
    size_t end = enter.find('h', at);
    ASSERT_NE(end, std::string_view::npos);
    std::string reset{enter.substr(at, end - at)};
    // The message drops the escape character, so that printing it does not act on the terminal
    // running the test.
    EXPECT_NE(leave.find(reset + "l"), std::string::npos) << reset.substr(1);
    ++modes;
  }
  // The exact count makes a newly added mode fail here until this number is changed, and it also
  // catches a search that finds nothing and so would check nothing.
  EXPECT_EQ(modes, 4);  // the alternate screen and three mouse modes
  // Rendering can leave the cursor hidden, so leaving shows it even though entering is not what
  // hid it.
  EXPECT_NE(leave.find("\x1b[?25h"), std::string_view::npos);
  // The alternate screen is left last, so the sequences before it are handled while it is still
  // showing.
  EXPECT_TRUE(leave.ends_with("\x1b[?1049l"));
}

}  // namespace
