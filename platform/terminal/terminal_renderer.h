// The emulated PC's text display drawn on an ECMA-48 terminal whose facts come from terminfo. The
// renderer keeps the frame the terminal shows and, for each new one, the bytes that bring the
// terminal to it: rows that moved up are scrolled there (margins and SU, or a line feed on the
// bottom margin); per row only the cells that differ, a blank end of a row erased with EL where
// that is shorter; the cursor moved by the shortest sequence; an SGR only where the look changes;
// and the cursor's place, shape and visibility last. The caller writes the result in one go.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/emulated/screen_image.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_charset.h"

namespace terminal {

enum class CursorShape : uint8_t { Hidden, Underline, Block };

// The shape that the BIOS's start line (CH, the off bit included) gives in a cell of
// `cellHeightLines` scan lines: a start in the lower half of the cell is an underline.
CursorShape CursorShapeOf(uint8_t startLine, uint8_t cellHeightLines);

class TerminalRenderer {
 public:
  static constexpr uint8_t DefaultCellHeightLines = 16;

  explicit TerminalRenderer(TerminalCapabilities capabilities,
                            TerminalCharset charset = TerminalCharset::Utf8(),
                            uint8_t cellHeightLines = DefaultCellHeightLines);

  // The bytes that turn what the terminal shows into `frame`; empty when nothing changed.
  std::string Render(const emulated::ScreenImage& frame);
  // The terminal's contents are unknown (a resize, another program wrote to it): the next frame
  // is drawn whole.
  void Invalidate();
  // The terminal's size: a larger one shows the frame in its middle on a black border (in the
  // terminal's own colours where there is no colour). Where there is a border, nothing the
  // terminal fills across whole lines (a scroll, an erase to the line's end) is used, since it
  // would colour the border. Drawn whole next time.
  void SetWindow(int columns, int rows);
  // The columns and rows of the terminal before the frame's first cell.
  int OriginColumns() const { return originColumns_; }
  int OriginRows() const { return originRows_; }

  // The alternate screen where there is one, SGR mouse reports with drags where the terminal
  // reports the mouse, the screen cleared; and its undoing, which clears the screen where there
  // is no alternate one, so that what follows starts at the top.
  static std::string EnterSequence(const TerminalCapabilities& capabilities);
  static std::string LeaveSequence(const TerminalCapabilities& capabilities);
  // Off while a child program has the terminal's keys, so that mouse reports do not reach it.
  static std::string MouseReportingOn(const TerminalCapabilities& capabilities);
  static std::string MouseReportingOff(const TerminalCapabilities& capabilities);

 private:
  struct Position {
    int column = 1;  // 1-based
    int row = 1;
    bool operator==(const Position&) const = default;
  };
  // What the terminal is known to hold besides its cells.
  struct State {
    std::optional<Position> position;
    std::optional<uint8_t> attribute;
  };
  struct Scroll {
    int top = 0;
    int bottom = 0;
    int lines = 0;
    long saving = 0;
  };

  void Normalise(const emulated::ScreenImage& frame);
  void Cleared(std::string& out);
  void PaintBorder(std::string& out);
  bool Matches(int row, int shownRow) const;
  int Cost(int row, int shownRow) const;
  int FillCost(int row, std::optional<uint8_t> fill) const;
  std::optional<uint8_t> FillAttribute(int row) const;
  void FindScroll(Scroll& best, int lines, int first, int last) const;
  void ConsiderScroll(Scroll& best, int top, int bottom, int lines) const;
  long ScrollBytes(int top, int bottom, int lines, std::optional<uint8_t> fill) const;
  void ScrollRows(std::string& out);
  bool Changed(int column, int row) const;
  void DrawRow(int row, std::string& out);
  void DrawRange(int row, int first, int last, std::string& out);
  bool Erasable(uint8_t attribute) const;
  // Whether the frame fills the terminal's lines from edge to edge.
  bool FillsLines() const { return windowColumns_ == 0 || windowColumns_ == columns_; }
  bool FillsWindow() const { return FillsLines() && (windowRows_ == 0 || windowRows_ == rows_); }
  void MoveTo(Position target, std::string& out);
  void WriteCell(Position at, std::string& out);
  void ChangeAttribute(uint8_t to, std::string& out);
  void PlaceCursor(const emulated::ScreenImage& frame, std::string& out);

  const uint8_t* NextCell(int column, int row) const {
    return &next_[((row - 1) * columns_ + column - 1) * 2];
  }
  const uint8_t* ShownCell(int column, int row) const {
    return &shown_[((row - 1) * columns_ + column - 1) * 2];
  }

  TerminalCapabilities capabilities_;
  TerminalCharset charset_;
  uint8_t cellHeightLines_;
  // The frame to draw, each cell as it looks: in monochrome, an attribute stands for all that
  // look the same, and a character that is not shown is a blank.
  std::vector<uint8_t> next_;
  // The frame the terminal shows, in the same form; empty when the next frame is drawn whole.
  std::vector<uint8_t> shown_;
  // Rows of shown_ whose contents are unknown (cleared or scrolled in with the terminal's own
  // colours): drawn whole.
  std::vector<bool> stale_;
  // Cost(row, shownRow) of the frame being drawn; -1 where not yet known.
  mutable std::vector<int> costs_;
  int columns_ = 0;
  int rows_ = 0;
  int windowColumns_ = 0;  // 0: the frame's own size
  int windowRows_ = 0;
  int originColumns_ = 0;
  int originRows_ = 0;
  State state_;
  std::optional<bool> cursorVisible_;
  std::optional<CursorShape> visibleShape_;
};

}  // namespace terminal
