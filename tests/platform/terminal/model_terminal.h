// What the renderer's tests share: the video memory of a small display, and a terminal that
// understands what the renderer sends, so that a test can replay frames and read back what the
// terminal would show.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/screen_image.h"
#include "platform/terminal/terminal_capabilities.h"

namespace terminal_test {

constexpr uint8_t BlockStart = 0x00;
constexpr uint8_t UnderlineStart = 0x0D;  // of a 16-line cell
constexpr uint8_t HiddenStart = 0x20;
constexpr uint8_t Grey = 0x07;

// Video memory of a small display, with its cursor.
struct Frame {
  Frame(int columnCount, int rowCount, uint8_t attribute = Grey)
      : columns(columnCount), rows(rowCount) {
    for (int i = 0; i < columns * rows; ++i) {
      cells.push_back(' ');
      cells.push_back(attribute);
    }
  }

  void Put(int column, int row, std::string_view text, uint8_t attribute) {
    for (char c : text) {
      size_t at = ((row - 1) * columns + column++ - 1) * 2;
      cells[at] = uint8_t(c);
      cells[at + 1] = attribute;
    }
  }

  const uint8_t* At(int column, int row) const {
    return &cells[((row - 1) * columns + column - 1) * 2];
  }

  emulated::ScreenImage Image() const {
    return {.cells = cells.data(),
            .columns = uint8_t(columns),
            .rows = uint8_t(rows),
            .cursorColumn = cursorColumn,
            .cursorRow = cursorRow,
            .cursorStartLine = cursorStartLine,
            .cursorEndLine = 0x0F};
  }

  int columns;
  int rows;
  std::vector<uint8_t> cells;
  uint8_t cursorColumn = 1;
  uint8_t cursorRow = 1;
  uint8_t cursorStartLine = BlockStart;
};

// A terminal that understands what the renderer sends: text (UTF-8, or a byte a cell) with the
// pending wrap of the last column or a wrap at once, CUP, CHA, CUF, CUB, CR, LF, SGR (colours of
// 8, 16 and 24 bits, bold, underline, blink, reverse and their offs), ED 2, EL, SU and DECSTBM.
// Erased and scrolled-in cells take the pen's colours where the terminal has back-colour erase
// (as xterm's do: the foreground too, though on a blank only the background shows), else the
// terminal's own; never bold, underline, blink or reverse. What would scroll the screen when the
// renderer did not mean it to is a failure.
class ModelTerminal {
 public:
  struct Options {
    bool backColourErase = true;
    bool pendingWrap = true;       // xenl; else a character in the last column wraps at once
    bool lineFeedScrolls = false;  // a line feed on the bottom margin is a scroll that is meant
    bool utf8 = true;
  };

  struct Cell {
    std::string glyph = " ";
    int foreground = 39;  // SGR's codes; 24-bit colours as DirectColour + RGB
    int background = 49;
    bool bold = false;
    bool underline = false;
    bool blink = false;
    bool reverse = false;

    bool operator==(const Cell&) const = default;
  };
  static constexpr int DirectColour = 1 << 24;

  ModelTerminal(int columns, int rows) : ModelTerminal(columns, rows, Options{}) {}
  ModelTerminal(int columns, int rows, Options options);

  // Fails the test (gtest's fatal failure) on bytes that it cannot take.
  void Feed(std::string_view bytes);

  const Cell& At(int column, int row) const { return cells_[(row - 1) * columns_ + column - 1]; }
  int column() const { return column_; }
  int row() const { return row_; }

 private:
  void Print(std::string glyph);
  void LineFeed();
  void Control(char final, std::string_view parameterText);
  void Select(const std::vector<int>& parameters);
  Cell Erased() const;
  void ScrollUp(int lines);

  int columns_;
  int rows_;
  Options options_;
  std::vector<Cell> cells_;
  Cell pen_;
  int column_ = 1;
  int row_ = 1;
  bool pendingWrap_ = false;
  int top_ = 1;  // the scroll margins
  int bottom_;
};

std::string PrintCell(const ModelTerminal::Cell& cell);

// What a cell of code page 866 `character` in `attribute` looks like on the model when drawn in
// `colours`; `glyph` is the character's bytes on the terminal.
ModelTerminal::Cell ExpectedCell(terminal::ColourMode colours, std::string glyph,
                                 uint8_t attribute);

}  // namespace terminal_test
