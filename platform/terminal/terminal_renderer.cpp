#include "platform/terminal/terminal_renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/terminal/ecma48.h"

namespace terminal {

namespace {

// The border of a larger window: black, as a monitor shows around the PC's picture.
constexpr uint8_t BorderAttribute = 0x00;

// A cursor start line at or below this in a cell of that height is an underline; the CGA's
// 8-line cell has its lower half from line 4, the 14- and 16-line cells from line 7.
constexpr uint8_t LowestUnderlineStartLine = 7;

std::string_view DecscusrOf(CursorShape shape) {
  return shape == CursorShape::Underline ? "\x1b[4 q" : "\x1b[2 q";
}

// 00h shows as a blank too.
bool IsBlank(const uint8_t* cell) {
  return cell[0] == ' ' || cell[0] == 0x00;
}

}  // namespace

CursorShape CursorShapeOf(uint8_t startLine, uint8_t cellHeightLines) {
  if ((startLine & emulated::CursorOffBit) != 0) return CursorShape::Hidden;
  uint8_t lowerHalf = std::min<uint8_t>(cellHeightLines / 2, LowestUnderlineStartLine);
  bool underline = (startLine & emulated::CursorLineMask) >= lowerHalf;
  return underline ? CursorShape::Underline : CursorShape::Block;
}

TerminalRenderer::TerminalRenderer(TerminalCapabilities capabilities, TerminalCharset charset,
                                   uint8_t cellHeightLines)
    : capabilities_(std::move(capabilities)),
      charset_(std::move(charset)),
      cellHeightLines_(cellHeightLines) {}

void TerminalRenderer::Invalidate() {
  shown_.clear();
  state_ = {};
  cursorVisible_.reset();
  visibleShape_.reset();
}

void TerminalRenderer::SetWindow(int columns, int rows) {
  windowColumns_ = columns;
  windowRows_ = rows;
  Invalidate();
}

std::string TerminalRenderer::Render(const emulated::ScreenImage& frame) {
  std::string out;
  if (frame.columns != columns_ || frame.rows != rows_) Invalidate();
  columns_ = frame.columns;
  rows_ = frame.rows;
  originColumns_ = std::max(0, (windowColumns_ - columns_) / 2);
  originRows_ = std::max(0, (windowRows_ - rows_) / 2);
  Normalise(frame);
  bool unchanged = false;
  if (shown_.empty()) {
    Cleared(out);
  } else {
    // The idle program draws a frame each time it polls: the common frame is the same one.
    unchanged = std::find(stale_.begin(), stale_.end(), true) == stale_.end() && next_ == shown_;
    if (!unchanged && FillsLines() && originRows_ == 0) ScrollRows(out);
  }
  if (!unchanged) {
    for (int row = 1; row <= rows_; ++row)
      DrawRow(row, out);
    shown_.swap(next_);
    stale_.assign(size_t(rows_), false);
  }
  PlaceCursor(frame, out);
  return out;
}

void TerminalRenderer::Normalise(const emulated::ScreenImage& frame) {
  next_.assign(frame.cells, frame.cells + columns_ * rows_ * 2);
  if (capabilities_.colours != ColourMode::Monochrome) return;
  for (size_t at = 0; at < next_.size(); at += 2) {
    if (!MonochromeShows(next_[at + 1])) next_[at] = ' ';
    next_[at + 1] = MonochromeLook(next_[at + 1]);
  }
}

// The screen cleared in the terminal's own colours, which are no PC colour: every row is drawn.
// Without colour they are exactly the normal look, so only what is not blank and normal is.
void TerminalRenderer::Cleared(std::string& out) {
  out += ClearScreen;
  bool monochrome = capabilities_.colours == ColourMode::Monochrome;
  state_.attribute = monochrome ? std::optional<uint8_t>(MonoNormal) : std::nullopt;
  shown_.assign(next_.size(), 0);
  for (size_t at = 0; at < shown_.size(); at += 2) {
    shown_[at] = ' ';
    shown_[at + 1] = MonoNormal;
  }
  stale_.assign(size_t(rows_), !monochrome);
  if (!monochrome && !FillsWindow()) PaintBorder(out);
}

// The cells around the frame written as spaces, except the window's last cell where writing it
// would scroll. Not erased in the pen's colour, even where the terminal can: a terminal that
// keeps the lines it erases as blank lines (tmux) would not keep their colour for a copy.
void TerminalRenderer::PaintBorder(std::string& out) {
  ChangeAttribute(BorderAttribute, out);
  state_.position.reset();
  const int right = originColumns_ + columns_;
  for (int row = 1; row <= windowRows_; ++row) {
    const bool frameRow = row > originRows_ && row <= originRows_ + rows_;
    int last = windowColumns_;
    if (row == windowRows_ && capabilities_.wrapsAtOnce) --last;
    auto blanks = [&](int first, int through) {
      if (first > through) return;
      out += CursorPosition(first, row);
      out.append(size_t(through - first + 1), ' ');
    };
    if (frameRow) {
      blanks(1, originColumns_);
      blanks(right + 1, last);
    } else {
      blanks(1, last);
    }
  }
}

// Whether EL leaves blanks of `attribute`: an erased cell takes the pen's colours where the
// terminal has bce, and none of its other attributes (bold, blink, underline, reverse).
bool TerminalRenderer::Erasable(uint8_t attribute) const {
  switch (capabilities_.colours) {
    case ColourMode::Monochrome:
      return attribute == MonoNormal;
    case ColourMode::Eight:
      return capabilities_.backColourErase && !Blinks(attribute) && !Bright(attribute);
    default:
      return capabilities_.backColourErase && !Blinks(attribute);
  }
}

// Whether the terminal must be sent the cell. The last row's last cell never is where writing it
// would scroll (a terminal that wraps at once): it stays as it is.
bool TerminalRenderer::Changed(int column, int row) const {
  bool terminalsLastCell = FillsWindow() && row == rows_ && column == columns_;
  if (capabilities_.wrapsAtOnce && terminalsLastCell) return false;
  return stale_[row - 1] || std::memcmp(NextCell(column, row), ShownCell(column, row), 2) != 0;
}

// The row's damaged range is from its first changed cell to its last; unchanged cells inside it
// are skipped or rewritten, whichever is shorter. A blank end of the row goes by EL where that
// is shorter than writing it.
void TerminalRenderer::DrawRow(int row, std::string& out) {
  if (Matches(row, row)) return;
  int first = 1;
  while (first <= columns_ && !Changed(first, row))
    ++first;
  int last = columns_;
  while (last >= first && !Changed(last, row))
    --last;
  if (first > last) return;

  uint8_t tailAttribute = NextCell(columns_, row)[1];
  int tail = columns_ + 1;
  if (capabilities_.eraseLine && FillsLines() && IsBlank(NextCell(columns_, row)) &&
      Erasable(tailAttribute)) {
    tail = columns_;
    while (tail > 1 && IsBlank(NextCell(tail - 1, row)) &&
           NextCell(tail - 1, row)[1] == tailAttribute)
      --tail;
  }
  if (tail > last) {
    DrawRange(row, first, last, out);
    return;
  }

  State before = state_;
  std::string written;
  DrawRange(row, first, last, written);
  State afterWriting = state_;
  state_ = before;
  std::string erased;
  DrawRange(row, first, tail - 1, erased);
  MoveTo({tail, row}, erased);
  ChangeAttribute(tailAttribute, erased);
  erased += EraseToEndOfLine;
  if (erased.size() < written.size()) {
    out += erased;
  } else {
    out += written;
    state_ = afterWriting;
  }
}

void TerminalRenderer::DrawRange(int row, int first, int last, std::string& out) {
  for (int column = first; column <= last; ++column) {
    if (!Changed(column, row)) continue;
    MoveTo({column, row}, out);
    WriteCell({column, row}, out);
  }
}

// The shortest of the moves that reach `target` from where the terminal's cursor is. Past the
// last column (the terminal may hold a wrap pending there) only moves to an absolute column are
// sure.
void TerminalRenderer::MoveTo(Position target, std::string& out) {
  std::optional<Position>& position = state_.position;
  if (position == target) return;
  std::string best = CursorPosition(target.column + originColumns_, target.row + originRows_);
  auto consider = [&](std::string move) {
    if (move.size() < best.size()) best = std::move(move);
  };
  bool leftEdge = originColumns_ == 0;
  if (position && position->row == target.row) {
    if (target.column == 1 && leftEdge) consider("\r");
    if (capabilities_.columnAddress) consider(CsiCount(target.column + originColumns_, 'G', 1));
    int gap = target.column - position->column;
    if (gap < 0 && position->column <= columns_ && capabilities_.cursorBackward) {
      consider(CsiCount(-gap, 'D', 1));
    }
    if (gap > 0 && position->column <= columns_) {
      if (capabilities_.cursorForward) consider(CsiCount(gap, 'C', 1));
      // The cells in between, written again, when they need no change of attribute.
      std::string rewrite;
      const uint8_t* cell = NextCell(position->column, target.row);
      int same = 0;
      for (; same < gap && cell[1] == state_.attribute; ++same, cell += 2)
        rewrite += charset_.Glyph(cell[0]);
      if (same == gap) consider(std::move(rewrite));
    }
  } else if (position && position->row + 1 == target.row && target.column == 1 && leftEdge) {
    consider("\r\n");
  }
  out += best;
  position = target;
}

void TerminalRenderer::WriteCell(Position at, std::string& out) {
  const uint8_t* cell = NextCell(at.column, at.row);
  ChangeAttribute(cell[1], out);
  out += charset_.Glyph(cell[0]);
  if (at.column == columns_ && FillsLines() && capabilities_.wrapsAtOnce) {
    state_.position.reset();
  } else {
    state_.position->column++;
  }
}

void TerminalRenderer::ChangeAttribute(uint8_t to, std::string& out) {
  AppendAttributeChange(out, capabilities_, state_.attribute, to);
  state_.attribute = to;
}

// A cursor outside the frame is how a program hides it without changing its shape.
void TerminalRenderer::PlaceCursor(const emulated::ScreenImage& frame, std::string& out) {
  Position cursor{frame.cursorColumn, frame.cursorRow};
  bool inside =
      cursor.column >= 1 && cursor.column <= columns_ && cursor.row >= 1 && cursor.row <= rows_;
  CursorShape shape =
      inside ? CursorShapeOf(frame.cursorStartLine, cellHeightLines_) : CursorShape::Hidden;
  bool canHide = !capabilities_.hideCursor.empty();
  if (shape == CursorShape::Hidden) {
    if (canHide && cursorVisible_ != false) out += capabilities_.hideCursor;
    cursorVisible_ = false;
    return;
  }
  MoveTo(cursor, out);
  if (capabilities_.cursorShapes && visibleShape_ != shape) out += DecscusrOf(shape);
  if (canHide && cursorVisible_ != true) out += capabilities_.showCursor;
  visibleShape_ = shape;
  cursorVisible_ = true;
}

// Mouse reports of presses, releases and motion with a button held, in SGR form.
std::string TerminalRenderer::MouseReportingOn(const TerminalCapabilities& capabilities) {
  return capabilities.mouse ? "\x1b[?1000h\x1b[?1002h\x1b[?1006h" : "";
}

std::string TerminalRenderer::MouseReportingOff(const TerminalCapabilities& capabilities) {
  return capabilities.mouse ? "\x1b[?1006l\x1b[?1002l\x1b[?1000l" : "";
}

std::string TerminalRenderer::EnterSequence(const TerminalCapabilities& capabilities) {
  return capabilities.enterScreen + std::string(ClearScreen) + MouseReportingOn(capabilities);
}

// The cursor's shape goes back to the terminal's own with its visibility.
std::string TerminalRenderer::LeaveSequence(const TerminalCapabilities& capabilities) {
  std::string leave = MouseReportingOff(capabilities);
  if (capabilities.cursorShapes) leave += capabilities.resetCursorShape;
  leave += capabilities.showCursor;
  leave += "\x1b[0m";
  leave += capabilities.enterScreen.empty() ? "\x1b[2J\x1b[H" : capabilities.leaveScreen;
  return leave;
}

}  // namespace terminal
