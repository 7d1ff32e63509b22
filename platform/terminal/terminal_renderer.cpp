#include "platform/terminal/terminal_renderer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/emulated/utf8_text.h"

namespace terminal {

namespace {

// The text-mode attribute byte: foreground in bits 0-3 (bit 3 the bright half), background in
// bits 4-6, blink in bit 7.
constexpr uint8_t ForegroundMask = 0x0F;
constexpr uint8_t BackgroundShift = 4;
constexpr uint8_t BackgroundMask = 0x07;
constexpr uint8_t BlinkBit = 0x80;
constexpr uint8_t BrightBit = 0x08;

// The PC numbers its colours blue = 1, red = 4; ANSI red = 1, blue = 4: bits 0 and 2 swap.
constexpr std::array<uint8_t, 8> AnsiColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int AnsiForeground = 30;
constexpr int AnsiBrightForeground = 90;
constexpr int AnsiBackground = 40;
constexpr int SgrReset = 0;
constexpr int SgrBlink = 5;
constexpr int SgrBlinkOff = 25;

constexpr std::array<uint32_t, 16> CgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A cursor start line at or below this in a cell of that height is an underline; the CGA's
// 8-line cell has its lower half from line 4, the 14- and 16-line cells from line 7.
constexpr uint8_t LowestUnderlineStartLine = 7;

constexpr std::string_view Csi = "\x1b[";
constexpr std::string_view ShowCursor = "\x1b[?25h";
constexpr std::string_view HideCursor = "\x1b[?25l";
// Attributes reset first: the screen is cleared in the terminal's own background, and the first
// SGR after it names every part.
constexpr std::string_view ClearScreen = "\x1b[0m\x1b[2J";

// SGR parameters, ';'-separated, for one attribute byte.
class SgrParameters {
 public:
  void Add(int value) {
    if (!text_.empty()) text_ += ';';
    text_ += std::to_string(value);
  }
  void AddRgb(int selector, uint32_t rgb) {
    Add(selector);
    Add(2);
    Add(int(rgb >> 16));
    Add(int((rgb >> 8) & 0xFF));
    Add(int(rgb & 0xFF));
  }
  void AppendTo(std::string& out) const {
    if (text_.empty()) return;
    out += Csi;
    out += text_;
    out += 'm';
  }

 private:
  std::string text_;
};

void AddForeground(SgrParameters& parameters, ColourMode mode, uint8_t colour) {
  if (mode == ColourMode::Direct) return parameters.AddRgb(38, CgaPalette[colour]);
  int base = (colour & BrightBit) != 0 ? AnsiBrightForeground : AnsiForeground;
  parameters.Add(base + AnsiColourOfPc[colour & ~BrightBit]);
}

void AddBackground(SgrParameters& parameters, ColourMode mode, uint8_t colour) {
  if (mode == ColourMode::Direct) return parameters.AddRgb(48, CgaPalette[colour]);
  parameters.Add(AnsiBackground + AnsiColourOfPc[colour]);
}

// The one SGR that changes the terminal from `from` (nullopt: unknown) to `to`, naming only the
// parts that differ.
void AppendAttributeChange(std::string& out, ColourMode mode, std::optional<uint8_t> from,
                           uint8_t to) {
  if (from == to) return;
  SgrParameters parameters;
  if (!from) parameters.Add(SgrReset);
  uint8_t foreground = to & ForegroundMask;
  uint8_t background = (to >> BackgroundShift) & BackgroundMask;
  bool blink = (to & BlinkBit) != 0;
  if (!from || (*from & ForegroundMask) != foreground) AddForeground(parameters, mode, foreground);
  if (!from || ((*from >> BackgroundShift) & BackgroundMask) != background) {
    AddBackground(parameters, mode, background);
  }
  if (from ? ((*from & BlinkBit) != 0) != blink : blink) {
    parameters.Add(blink ? SgrBlink : SgrBlinkOff);
  }
  parameters.AppendTo(out);
}

std::string CursorPosition(int column, int row) {
  std::string text{Csi};
  if (row != 1 || column != 1) text += std::to_string(row);
  if (column != 1) text += ';' + std::to_string(column);
  return text + 'H';
}

// A relative move or absolute column: ESC[C moves one column, ESC[5C five.
std::string CsiCount(int count, char final, int omittedCount) {
  std::string text{Csi};
  if (count != omittedCount) text += std::to_string(count);
  return text + final;
}

std::string_view DecscusrOf(CursorShape shape) {
  return shape == CursorShape::Underline ? "\x1b[4 q" : "\x1b[2 q";
}

}  // namespace

ColourMode ColourModeFromEnvironment(const char* colorterm) {
  if (colorterm == nullptr) return ColourMode::Standard;
  bool direct = std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0;
  return direct ? ColourMode::Direct : ColourMode::Standard;
}

CursorShape CursorShapeOf(uint8_t startLine, uint8_t cellHeightLines) {
  if ((startLine & emulated::CursorOffBit) != 0) return CursorShape::Hidden;
  uint8_t lowerHalf = std::min<uint8_t>(cellHeightLines / 2, LowestUnderlineStartLine);
  bool underline = (startLine & emulated::CursorLineMask) >= lowerHalf;
  return underline ? CursorShape::Underline : CursorShape::Block;
}

TerminalRenderer::TerminalRenderer(ColourMode colourMode, uint8_t cellHeightLines)
    : colourMode_(colourMode), cellHeightLines_(cellHeightLines) {}

void TerminalRenderer::Invalidate() {
  shown_.clear();
  position_.reset();
  attribute_.reset();
  cursorVisible_.reset();
  visibleShape_.reset();
}

std::string TerminalRenderer::Render(const emulated::ScreenImage& frame) {
  std::string out;
  if (frame.columns != columns_ || frame.rows != rows_) Invalidate();
  if (shown_.empty()) {
    out += ClearScreen;
    attribute_.reset();
    columns_ = frame.columns;
    rows_ = frame.rows;
  }
  DrawCells(frame, out);
  PlaceCursor(frame, out);
  return out;
}

void TerminalRenderer::DrawCells(const emulated::ScreenImage& frame, std::string& out) {
  for (int row = 1; row <= rows_; ++row)
    DrawRow(frame, row, out);
  shown_.assign(frame.cells, frame.cells + columns_ * rows_ * 2);
}

// The row's damaged range is from its first changed cell to its last; unchanged cells inside it
// are skipped or rewritten, whichever is shorter.
void TerminalRenderer::DrawRow(const emulated::ScreenImage& frame, int row, std::string& out) {
  size_t rowBytes = size_t(columns_) * 2;
  const uint8_t* cells = frame.cells + (row - 1) * rowBytes;
  auto changed = [&](int column) {
    size_t at = (row - 1) * rowBytes + (column - 1) * 2;
    return shown_.empty() || shown_[at] != cells[(column - 1) * 2] ||
           shown_[at + 1] != cells[(column - 1) * 2 + 1];
  };
  int first = 1;
  while (first <= columns_ && !changed(first))
    ++first;
  int last = columns_;
  while (last >= first && !changed(last))
    --last;
  for (int column = first; column <= last; ++column) {
    if (!changed(column)) continue;
    MoveTo({column, row}, frame, out);
    WriteCell(frame, {column, row}, out);
  }
}

// The shortest of the moves that reach `target` from where the terminal's cursor is. Past the
// last column (the terminal may hold a wrap pending there) only moves to an absolute column are
// sure.
void TerminalRenderer::MoveTo(Position target, const emulated::ScreenImage& frame,
                              std::string& out) {
  if (position_ == target) return;
  std::string best = CursorPosition(target.column, target.row);
  auto consider = [&](std::string move) {
    if (move.size() < best.size()) best = std::move(move);
  };
  if (position_ && position_->row == target.row) {
    if (target.column == 1) consider("\r");
    consider(CsiCount(target.column, 'G', 1));
    int gap = target.column - position_->column;
    if (gap < 0 && position_->column <= columns_) consider(CsiCount(-gap, 'D', 1));
    if (gap > 0 && position_->column <= columns_) {
      consider(CsiCount(gap, 'C', 1));
      // The cells in between, written again, when they need no change of attribute.
      std::string rewrite;
      const uint8_t* cell = frame.cells + ((target.row - 1) * columns_ + position_->column - 1) * 2;
      int same = 0;
      for (; same < gap && cell[1] == attribute_; ++same, cell += 2)
        emulated::AppendCp866AsUtf8(rewrite, cell[0]);
      if (same == gap) consider(std::move(rewrite));
    }
  } else if (position_ && position_->row + 1 == target.row && target.column == 1) {
    consider("\r\n");
  }
  out += best;
  position_ = target;
}

void TerminalRenderer::WriteCell(const emulated::ScreenImage& frame, Position at,
                                 std::string& out) {
  const uint8_t* cell = frame.cells + ((at.row - 1) * columns_ + at.column - 1) * 2;
  AppendAttributeChange(out, colourMode_, attribute_, cell[1]);
  attribute_ = cell[1];
  emulated::AppendCp866AsUtf8(out, cell[0]);
  position_->column++;
}

// A cursor outside the frame is how a program hides it without changing its shape.
void TerminalRenderer::PlaceCursor(const emulated::ScreenImage& frame, std::string& out) {
  Position cursor{frame.cursorColumn, frame.cursorRow};
  bool inside =
      cursor.column >= 1 && cursor.column <= columns_ && cursor.row >= 1 && cursor.row <= rows_;
  CursorShape shape =
      inside ? CursorShapeOf(frame.cursorStartLine, cellHeightLines_) : CursorShape::Hidden;
  if (shape == CursorShape::Hidden) {
    if (cursorVisible_ != false) out += HideCursor;
    cursorVisible_ = false;
    return;
  }
  MoveTo(cursor, frame, out);
  if (visibleShape_ != shape) out += DecscusrOf(shape);
  if (cursorVisible_ != true) out += ShowCursor;
  visibleShape_ = shape;
  cursorVisible_ = true;
}

// Mouse reports of presses, releases and motion with a button held, in SGR form; spelled once
// for the four sequences that take them.
#define KELVORIN_MOUSE_ON "\x1b[?1000h\x1b[?1002h\x1b[?1006h"
#define KELVORIN_MOUSE_OFF "\x1b[?1006l\x1b[?1002l\x1b[?1000l"

std::string_view TerminalRenderer::EnterSequence() {
  return "\x1b[?1049h\x1b[0m\x1b[2J" KELVORIN_MOUSE_ON;
}

// The cursor's shape goes back to the terminal's default (DECSCUSR 0) with its visibility.
std::string_view TerminalRenderer::LeaveSequence() {
  return KELVORIN_MOUSE_OFF "\x1b[0 q\x1b[?25h\x1b[0m\x1b[?1049l";
}

std::string_view TerminalRenderer::MouseReportingOn() {
  return KELVORIN_MOUSE_ON;
}

std::string_view TerminalRenderer::MouseReportingOff() {
  return KELVORIN_MOUSE_OFF;
}

#undef KELVORIN_MOUSE_ON
#undef KELVORIN_MOUSE_OFF

}  // namespace terminal
