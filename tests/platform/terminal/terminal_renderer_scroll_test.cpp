// The renderer's scrolling and erasing: the bytes that scroll a band of rows that moved up, with
// or without margins, SU or line feeds, the fill that back-colour erase gives or its absence; EL
// at the blank end of a row where it is shorter; and random frames that scroll, replayed on a
// model terminal of each kind of capabilities, which must show every frame exactly.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/terminal/terminal_renderer.h"
#include "tests/platform/terminal/model_terminal.h"

namespace {

using terminal::ColourMode;
using terminal::TerminalCapabilities;
using terminal::TerminalCharset;
using terminal::TerminalRenderer;
using terminal_test::Frame;
using terminal_test::HiddenStart;
using terminal_test::ModelTerminal;

constexpr uint8_t Window = 0x56;  // the scanner's window colour

// Five rows of ten letters each, "aaaaaaaaaa" to "eeeeeeeeee", then ten blanks, in the window's
// colour, the cursor hidden.
Frame LetterRows() {
  Frame frame(20, 5, Window);
  for (int row = 1; row <= 5; ++row)
    frame.Put(1, row, std::string(10, char('a' + row - 1)), Window);
  frame.cursorStartLine = HiddenStart;
  return frame;
}

// Rows top..bottom of `frame` move up by `lines`; the rows that come in are blank, then take
// the letters from `first` on.
void ScrollBand(Frame& frame, int top, int bottom, int lines, char first, uint8_t attribute) {
  for (int row = top; row <= bottom - lines; ++row) {
    for (int column = 1; column <= frame.columns; ++column) {
      const uint8_t* from = frame.At(column, row + lines);
      frame.Put(column, row, std::string(1, char(from[0])), from[1]);
    }
  }
  for (int row = bottom - lines + 1; row <= bottom; ++row) {
    frame.Put(1, row, std::string(frame.columns, ' '), attribute);
    frame.Put(1, row, std::string(10, first++), attribute);
  }
}

struct ScrollCase {
  std::string name;
  TerminalCapabilities capabilities;
  int top;
  int bottom;
  int lines;
  std::string expected;
};

void PrintTo(const ScrollCase& c, std::ostream* out) {
  *out << c.name;
}

class ScrollTest : public testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollTest, ScrollsTheRowsThatMovedUpThenDrawsTheNewOnes) {
  const ScrollCase& c = GetParam();
  Frame frame = LetterRows();
  TerminalRenderer renderer(c.capabilities);
  renderer.Render(frame.Image());
  ScrollBand(frame, c.top, c.bottom, c.lines, 'f', Window);
  EXPECT_EQ(renderer.Render(frame.Image()), c.expected);
}

const std::string F10(10, 'f');
const std::string G10(10, 'g');

INSTANTIATE_TEST_SUITE_P(
    Scroll, ScrollTest,
    testing::Values(
        // The last frame ended at row 5 past its letters (EL cleared the rest), so CR returns.
        ScrollCase{"WholeScreenBySu", {}, 1, 5, 1, "\x1b[S\r" + F10},
        ScrollCase{"WholeScreenByTwo", {}, 1, 5, 2, "\x1b[2S\x1b[4H" + F10 + "\r\n" + G10},
        ScrollCase{"BandBetweenMargins", {}, 2, 4, 1, "\x1b[2;4r\x1b[S\x1b[r\x1b[4H" + F10},
        ScrollCase{"LineFeedOnTheBottomRow", {.scrollUp = false}, 1, 5, 1, "\x1b[5H\n" + F10},
        ScrollCase{"LineFeedOnTheBottomMargin",
                   {.scrollUp = false},
                   2,
                   4,
                   1,
                   "\x1b[2;4r\x1b[4H\n\x1b[r\x1b[4H" + F10},
        // Without EL in the first frame the cursor stood past the last column; CR still returns.
        ScrollCase{"FillUnknownWithoutBackColourErase",
                   {.backColourErase = false},
                   1,
                   5,
                   1,
                   "\x1b[S\r" + F10 + std::string(10, ' ')},
        // A band that needs margins, on a terminal without them, is drawn row by row.
        ScrollCase{"NoMarginsNoBand",
                   {.scrollRegion = false},
                   2,
                   4,
                   1,
                   "\x1b[2H" + std::string(10, 'c') + "\r\n" + std::string(10, 'd') + "\r\n" + F10},
        ScrollCase{"NeitherSuNorLineFeed",
                   {.scrollUp = false, .lineFeedScrolls = false},
                   1,
                   5,
                   1,
                   "\x1b[H" + std::string(10, 'b') + "\r\n" + std::string(10, 'c') + "\r\n" +
                       std::string(10, 'd') + "\r\n" + std::string(10, 'e') + "\r\n" + F10}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return info.param.name; });

// The rows that scroll in take the pen's background: the pen becomes the window's colour first.
TEST(TerminalRendererScroll, ThePenIsTheFillsBeforeTheScroll) {
  Frame frame = LetterRows();
  frame.Put(1, 5, std::string(20, 'e'), 0x5E);
  TerminalRenderer renderer(TerminalCapabilities{});
  renderer.Render(frame.Image());
  ScrollBand(frame, 1, 5, 1, 'f', Window);
  // The last frame ended past row 5's last column; CR returns.
  EXPECT_EQ(renderer.Render(frame.Image()), "\x1b[33m\x1b[S\r" + F10);
}

struct EraseCase {
  std::string name;
  TerminalCapabilities capabilities;
  uint8_t attribute;  // of the whole frame
  int keep;           // letters that row 1 keeps
  std::string expected;
};

// Row 1 of a 20 x 2 frame held twenty letters; it keeps a few, then blanks. The cursor stands
// at (1, 2) before and after.
TEST(TerminalRendererErase, BlankEndsOfRowsGoByElWhereShorter) {
  const std::string blanks17(17, ' ');
  for (const EraseCase& c : std::vector<EraseCase>{
           {"EL", {}, 0x1F, 3, "\x1b[1;4H\x1b[K\r\n"},
           {"one blank is written", {}, 0x1F, 19, "\x1b[1;20H \r\n"},
           {"no EL without bce",
            {.backColourErase = false},
            0x1F,
            3,
            "\x1b[1;4H" + blanks17 + "\r\n"},
           {"no EL where the terminal lacks it",
            {.eraseLine = false},
            0x1F,
            3,
            "\x1b[1;4H" + blanks17 + "\r\n"},
           {"blink is not erased", {}, 0x9F, 3, "\x1b[1;4H" + blanks17 + "\r\n"},
           {"bright is not erased on 8 colours",
            {.colours = ColourMode::Eight},
            0x1F,
            3,
            "\x1b[1;4H" + blanks17 + "\r\n"},
           {"normal monochrome erases without bce",
            {.colours = ColourMode::Monochrome, .backColourErase = false},
            0x07,
            3,
            "\x1b[1;4H\x1b[K\r\n"},
           {"reverse is not erased",
            {.colours = ColourMode::Monochrome},
            0x70,
            3,
            "\x1b[1;4H" + blanks17 + "\r\n"},
       }) {
    Frame frame(20, 2, c.attribute);
    frame.Put(1, 1, "abcdefghijklmnopqrst", c.attribute);
    frame.cursorRow = 2;
    TerminalRenderer renderer(c.capabilities);
    renderer.Render(frame.Image());
    frame.Put(c.keep + 1, 1, std::string(size_t(20 - c.keep), ' '), c.attribute);
    EXPECT_EQ(renderer.Render(frame.Image()), c.expected) << c.name;
  }
}

// A kind of terminal: its capabilities for the renderer, and the model's that match them.
struct TerminalKind {
  std::string name;
  TerminalCapabilities capabilities;
  ModelTerminal::Options model;
  bool koi8r = false;
};

void PrintTo(const TerminalKind& kind, std::ostream* out) {
  *out << kind.name;
}

class RandomScrollingFramesTest : public testing::TestWithParam<TerminalKind> {};

// Random frames, each a few changed cells, a band scrolled up by some rows with text in the
// rows that came in, the whole screen scrolled as a scanner's window does, or the end of a row
// blanked; after each the model shows the frame exactly, and the cursor where it is visible.
TEST_P(RandomScrollingFramesTest, ShowExactlyOnAModelTerminal) {
  const TerminalKind& kind = GetParam();
  constexpr int Columns = 12;
  constexpr int Rows = 7;
  const std::string glyphs("a \xC4\xB3\x80\xAF\x00", 7);
  const std::vector<uint8_t> attributes = {0x07, 0x1F, 0x9E, 0x4C, 0x56, 0x70,
                                           0x01, 0x0F, 0x00, 0x89, 0x78};
  TerminalCharset charset =
      kind.koi8r ? TerminalCharset::ForCodeset("KOI8-R") : TerminalCharset::Utf8();
  std::mt19937 random(1049);
  auto pick = [&](int size) { return int(random() % unsigned(size)); };
  auto someText = [&](Frame& frame, int row, uint8_t attribute) {
    int column = 1 + pick(Columns);
    for (int n = pick(Columns); n > 0 && column <= Columns; --n, ++column)
      frame.Put(column, row, std::string(1, glyphs[pick(glyphs.size())]), attribute);
  };
  Frame frame(Columns, Rows);
  ModelTerminal model(Columns, Rows, kind.model);
  TerminalRenderer renderer(kind.capabilities, charset);
  for (int step = 0; step < 1500; ++step) {
    uint8_t attribute = attributes[pick(attributes.size())];
    switch (pick(6)) {
      case 0:
      case 1:
        for (int i = 1 + pick(4); i > 0; --i) {
          frame.Put(1 + pick(Columns), 1 + pick(Rows), std::string(1, glyphs[pick(glyphs.size())]),
                    attributes[pick(attributes.size())]);
        }
        break;
      case 2: {
        int top = 1 + pick(Rows - 1);
        int bottom = top + 1 + pick(Rows - top);
        int lines = 1 + pick(bottom - top);
        for (int row = top; row <= bottom - lines; ++row) {
          for (int column = 1; column <= Columns; ++column) {
            const uint8_t* from = frame.At(column, row + lines);
            frame.Put(column, row, std::string(1, char(from[0])), from[1]);
          }
        }
        for (int row = bottom - lines + 1; row <= bottom; ++row) {
          frame.Put(1, row, std::string(Columns, ' '), attribute);
          if (pick(2) == 0) someText(frame, row, attributes[pick(attributes.size())]);
        }
        break;
      }
      case 3:
      case 4:
        for (int row = 1; row < Rows; ++row) {
          for (int column = 1; column <= Columns; ++column) {
            const uint8_t* from = frame.At(column, row + 1);
            frame.Put(column, row, std::string(1, char(from[0])), from[1]);
          }
        }
        frame.Put(1, Rows, std::string(Columns, ' '), 0x56);
        someText(frame, Rows, pick(3) == 0 ? attribute : uint8_t(0x56));
        break;
      case 5: {
        int row = 1 + pick(Rows);
        int from = 1 + pick(Columns);
        frame.Put(from, row, std::string(size_t(Columns - from + 1), pick(4) ? ' ' : '\0'),
                  attribute);
        break;
      }
    }
    frame.cursorColumn = uint8_t(1 + pick(Columns));
    frame.cursorRow = uint8_t(1 + pick(Rows));
    frame.cursorStartLine = pick(4) == 0 ? HiddenStart : terminal_test::BlockStart;
    if (pick(100) == 0) renderer.Invalidate();
    model.Feed(renderer.Render(frame.Image()));
    ASSERT_FALSE(testing::Test::HasFatalFailure()) << "step " << step;
    for (int r = 1; r <= Rows; ++r) {
      for (int c = 1; c <= Columns; ++c) {
        if (kind.capabilities.wrapsAtOnce && r == Rows && c == Columns) continue;
        const uint8_t* cell = frame.At(c, r);
        ModelTerminal::Cell expected =
            terminal_test::ExpectedCell(kind.capabilities.colours, charset.Glyph(cell[0]), cell[1]);
        ASSERT_EQ(terminal_test::PrintCell(model.At(c, r)), terminal_test::PrintCell(expected))
            << "step " << step << " at " << c << "," << r;
      }
    }
    if (frame.cursorStartLine != HiddenStart) {
      ASSERT_EQ(model.column(), frame.cursorColumn) << "step " << step;
      ASSERT_EQ(model.row(), frame.cursorRow) << "step " << step;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RandomScrollingFramesTest,
    testing::Values(
        TerminalKind{"Xterm", {}, {}},
        TerminalKind{"NoBackColourErase", {.backColourErase = false}, {.backColourErase = false}},
        TerminalKind{"LineFeeds", {.scrollUp = false}, {.lineFeedScrolls = true}},
        TerminalKind{"NoMargins", {.scrollRegion = false}, {}},
        TerminalKind{"Bare",
                     {.columnAddress = false,
                      .cursorForward = false,
                      .cursorBackward = false,
                      .scrollRegion = false,
                      .scrollUp = false,
                      .lineFeedScrolls = false,
                      .eraseLine = false,
                      .backColourErase = false},
                     {.backColourErase = false}},
        TerminalKind{"EightColours", {.colours = ColourMode::Eight}, {}},
        TerminalKind{"DirectColour", {.colours = ColourMode::Direct}, {}},
        TerminalKind{
            "Monochrome",
            {.colours = ColourMode::Monochrome, .scrollUp = false, .backColourErase = false},
            {.backColourErase = false, .lineFeedScrolls = true}},
        TerminalKind{"MonochromeWithBce", {.colours = ColourMode::Monochrome}, {}},
        TerminalKind{"WrapsAtOnce", {.wrapsAtOnce = true}, {.pendingWrap = false}},
        TerminalKind{"Koi8r", {}, {.utf8 = false}, true}),
    [](const testing::TestParamInfo<TerminalKind>& info) { return info.param.name; });

}  // namespace
