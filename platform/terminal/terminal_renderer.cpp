#include "platform/terminal/terminal_renderer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace terminal {

namespace {

// The text-mode attribute byte: foreground in bits 0-3 (bit 3 the bright half), background in
// bits 4-6, blink in bit 7.
constexpr uint8_t ForegroundMask = 0x0F;
constexpr uint8_t BackgroundShift = 4;
constexpr uint8_t BackgroundMask = 0x07;
constexpr uint8_t BlinkBit = 0x80;
constexpr uint8_t BrightBit = 0x08;
constexpr uint8_t ColourBits = 0x77;

// An MDA's attributes: 00h shows nothing, 01h is underlined, 70h reversed, and every other one
// is normal, 07h; bit 3 is intensity and bit 7 blink on each that shows. A cell that shows nothing
// looks like a normal blank, and is drawn so.
constexpr uint8_t MonoNothing = 0x00;
constexpr uint8_t MonoUnderline = 0x01;
constexpr uint8_t MonoNormal = 0x07;
constexpr uint8_t MonoReverse = 0x70;

bool MonochromeShows(uint8_t attribute) {
  return (attribute & ColourBits) != MonoNothing;
}

uint8_t MonochromeLook(uint8_t attribute) {
  uint8_t extras = attribute & (BrightBit | BlinkBit);
  switch (attribute & ColourBits) {
    case MonoNothing:
      return MonoNormal;
    case MonoUnderline:
      return MonoUnderline | extras;
    case MonoReverse:
      return MonoReverse | extras;
    default:
      return MonoNormal | extras;
  }
}

// The PC numbers its colours blue = 1, red = 4; ANSI red = 1, blue = 4: bits 0 and 2 swap.
constexpr std::array<uint8_t, 8> AnsiColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int AnsiForeground = 30;
constexpr int AnsiBrightForeground = 90;
constexpr int AnsiBackground = 40;
constexpr int SgrReset = 0;
constexpr int SgrBold = 1;
constexpr int SgrUnderline = 4;
constexpr int SgrBlink = 5;
constexpr int SgrReverse = 7;
constexpr int SgrBlinkOff = 25;

constexpr std::array<uint32_t, 16> CgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// A cursor start line at or below this in a cell of that height is an underline; the CGA's
// 8-line cell has its lower half from line 4, the 14- and 16-line cells from line 7.
constexpr uint8_t LowestUnderlineStartLine = 7;

constexpr std::string_view Csi = "\x1b[";
constexpr std::string_view EraseToEndOfLine = "\x1b[K";
constexpr std::string_view FullScrollRegion = "\x1b[r";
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

uint8_t Foreground(uint8_t attribute) {
  return attribute & ForegroundMask;
}
uint8_t Background(uint8_t attribute) {
  return (attribute >> BackgroundShift) & BackgroundMask;
}
bool Blinks(uint8_t attribute) {
  return (attribute & BlinkBit) != 0;
}
bool Bright(uint8_t attribute) {
  return (attribute & BrightBit) != 0;
}

// 16 colours or 24-bit: the colours change alone; blink has its own off (25).
void AddColourChange(SgrParameters& parameters, const TerminalCapabilities& capabilities,
                     std::optional<uint8_t> from, uint8_t to) {
  bool direct = capabilities.colours == ColourMode::Direct;
  if (!from) parameters.Add(SgrReset);
  if (!from || Foreground(*from) != Foreground(to)) {
    uint8_t colour = Foreground(to);
    if (direct) {
      parameters.AddRgb(38, CgaPalette[colour]);
    } else {
      int base = Bright(colour) ? AnsiBrightForeground : AnsiForeground;
      parameters.Add(base + AnsiColourOfPc[colour & ~BrightBit]);
    }
  }
  if (!from || Background(*from) != Background(to)) {
    if (direct) {
      parameters.AddRgb(48, CgaPalette[Background(to)]);
    } else {
      parameters.Add(AnsiBackground + AnsiColourOfPc[Background(to)]);
    }
  }
  if (capabilities.blink && (from ? Blinks(*from) != Blinks(to) : Blinks(to))) {
    parameters.Add(Blinks(to) ? SgrBlink : SgrBlinkOff);
  }
}

// 8 colours: the bright half is bold. A terminal of so few colours may not know ECMA-48's
// parameters that turn one attribute off (22, 25; a VT100 has none), so turning bold or blink off
// resets all and names the rest anew.
void AddEightColourChange(SgrParameters& parameters, const TerminalCapabilities& capabilities,
                          std::optional<uint8_t> from, uint8_t to) {
  bool reset = !from || (Bright(*from) && !Bright(to)) || (Blinks(*from) && !Blinks(to));
  if (reset) parameters.Add(SgrReset);
  if (reset || (Foreground(*from) & ~BrightBit) != (Foreground(to) & ~BrightBit)) {
    parameters.Add(AnsiForeground + AnsiColourOfPc[Foreground(to) & ~BrightBit]);
  }
  if (reset || Background(*from) != Background(to)) {
    parameters.Add(AnsiBackground + AnsiColourOfPc[Background(to)]);
  }
  if (capabilities.bold && Bright(to) && (reset || !Bright(*from))) parameters.Add(SgrBold);
  if (capabilities.blink && Blinks(to) && (reset || !Blinks(*from))) parameters.Add(SgrBlink);
}

// The four attributes of a monochrome look, each with its SGR and whether the terminal has it.
struct MonochromePart {
  bool (*in)(uint8_t look);
  int sgr;
  bool TerminalCapabilities::*has;
};

constexpr MonochromePart MonochromeParts[] = {
    {[](uint8_t look) { return Bright(look); }, SgrBold,
     &TerminalCapabilities::bold},
    {[](uint8_t look) { return (look & ColourBits) == MonoUnderline; }, SgrUnderline,
     &TerminalCapabilities::underline},
    {[](uint8_t look) { return Blinks(look); }, SgrBlink, &TerminalCapabilities::blink},
    {[](uint8_t look) { return (look & ColourBits) == MonoReverse; }, SgrReverse,
     &TerminalCapabilities::reverse},
};

// No colour at all: an attribute that turns off resets all, for the reason above.
void AddMonochromeChange(SgrParameters& parameters, const TerminalCapabilities& capabilities,
                         std::optional<uint8_t> from, uint8_t to) {
  bool reset = !from;
  for (const MonochromePart& part : MonochromeParts)
    reset = reset || (part.in(*from) && !part.in(to));
  if (reset) parameters.Add(SgrReset);
  for (const MonochromePart& part : MonochromeParts) {
    if (capabilities.*part.has && part.in(to) && (reset || !part.in(*from))) {
      parameters.Add(part.sgr);
    }
  }
}

// The one SGR that changes the terminal from `from` (nullopt: unknown) to `to`, naming only the
// parts that differ where the terminal can turn parts off.
void AppendAttributeChange(std::string& out, const TerminalCapabilities& capabilities,
                           std::optional<uint8_t> from, uint8_t to) {
  if (from == to) return;
  SgrParameters parameters;
  switch (capabilities.colours) {
    case ColourMode::Standard:
    case ColourMode::Direct:
      AddColourChange(parameters, capabilities, from, to);
      break;
    case ColourMode::Eight:
      AddEightColourChange(parameters, capabilities, from, to);
      break;
    case ColourMode::Monochrome:
      AddMonochromeChange(parameters, capabilities, from, to);
      break;
  }
  parameters.AppendTo(out);
}

std::string CursorPosition(int column, int row) {
  std::string text{Csi};
  if (row != 1 || column != 1) text += std::to_string(row);
  if (column != 1) text += ';' + std::to_string(column);
  return text + 'H';
}

// A relative move, an absolute column or a count of lines: ESC[C moves one column, ESC[5C five.
std::string CsiCount(int count, char final, int omittedCount) {
  std::string text{Csi};
  if (count != omittedCount) text += std::to_string(count);
  return text + final;
}

std::string ScrollMargins(int top, int bottom) {
  return std::string(Csi) + std::to_string(top) + ';' + std::to_string(bottom) + 'r';
}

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

std::string TerminalRenderer::Render(const emulated::ScreenImage& frame) {
  std::string out;
  if (frame.columns != columns_ || frame.rows != rows_) Invalidate();
  columns_ = frame.columns;
  rows_ = frame.rows;
  Normalise(frame);
  bool unchanged = false;
  if (shown_.empty()) {
    Cleared(out);
  } else {
    // The idle program draws a frame each time it polls: the common frame is the same one.
    unchanged = std::find(stale_.begin(), stale_.end(), true) == stale_.end() && next_ == shown_;
    if (!unchanged) ScrollRows(out);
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
}

bool TerminalRenderer::Matches(int row, int shownRow) const {
  return !stale_[shownRow - 1] &&
         std::memcmp(NextCell(1, row), ShownCell(1, shownRow), size_t(columns_) * 2) == 0;
}

namespace {

// About the bytes that drawing a row takes over what the terminal shows, where `differs` tells
// the cells that differ: each run of them a move (an address for the first, a shorter move
// after it) and a byte a cell.
template <class Differs>
int DrawingCost(int columns, Differs differs) {
  constexpr int FirstMoveBytes = 7;
  constexpr int LaterMoveBytes = 4;
  int cost = 0;
  bool inRun = false;
  for (int column = 1; column <= columns; ++column) {
    bool different = differs(column);
    if (different && !inRun) cost += cost == 0 ? FirstMoveBytes : LaterMoveBytes;
    cost += different;
    inRun = different;
  }
  return cost;
}

}  // namespace

// Kept for the frame: the regions that a scroll is weighed for overlap.
int TerminalRenderer::Cost(int row, int shownRow) const {
  int& cost = costs_[size_t((row - 1) * rows_ + shownRow - 1)];
  if (cost >= 0) return cost;
  if (stale_[shownRow - 1]) {
    cost = DrawingCost(columns_, [](int) { return true; });
  } else {
    cost = DrawingCost(columns_, [&](int column) {
      return std::memcmp(NextCell(column, row), ShownCell(column, shownRow), 2) != 0;
    });
  }
  return cost;
}

int TerminalRenderer::FillCost(int row, std::optional<uint8_t> fill) const {
  return DrawingCost(columns_, [&](int column) {
    const uint8_t* cell = NextCell(column, row);
    return !fill || cell[0] != ' ' || cell[1] != *fill;
  });
}

// What rows scrolled in at the bottom of a region hold: the pen's background where the terminal
// fills so (the pen is then set to what the region's bottom row ends in, less what an erased cell
// does not take), the normal look without colour, else nothing known.
std::optional<uint8_t> TerminalRenderer::FillAttribute(int row) const {
  if (capabilities_.colours == ColourMode::Monochrome) return MonoNormal;
  if (!capabilities_.backColourErase) return std::nullopt;
  uint8_t attribute = NextCell(columns_, row)[1] & ~BlinkBit;
  if (capabilities_.colours == ColourMode::Eight) attribute &= ~BrightBit;
  return attribute;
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

long TerminalRenderer::ScrollBytes(int top, int bottom, int lines,
                                   std::optional<uint8_t> fill) const {
  std::string sequence;
  if (fill && capabilities_.backColourErase) {
    AppendAttributeChange(sequence, capabilities_, state_.attribute, *fill);
  }
  bool whole = top == 1 && bottom == rows_;
  // Margins home the cursor, so the next cell needs a full address.
  if (!whole) sequence += ScrollMargins(top, bottom) + std::string(FullScrollRegion) + "\x1b[;H";
  if (capabilities_.scrollUp) {
    sequence += CsiCount(lines, 'S', 1);
  } else {
    sequence += CursorPosition(1, bottom) + std::string(size_t(lines), '\n');
  }
  return long(sequence.size());
}

void TerminalRenderer::ConsiderScroll(Scroll& best, int top, int bottom, int lines) const {
  bool whole = top == 1 && bottom == rows_;
  if (!whole && !capabilities_.scrollRegion) return;
  if (!capabilities_.scrollUp && !capabilities_.lineFeedScrolls) return;
  std::optional<uint8_t> fill = FillAttribute(bottom);
  long saving = -ScrollBytes(top, bottom, lines, fill);
  for (int row = top; row <= bottom; ++row)
    saving += Cost(row, row);
  for (int row = top; row <= bottom - lines; ++row)
    saving -= Cost(row, row + lines);
  for (int row = bottom - lines + 1; row <= bottom; ++row)
    saving -= FillCost(row, fill);
  if (saving > best.saving) best = {top, bottom, lines, saving};
}

// Rows first..last of the frame are what the terminal shows `lines` rows lower. The region to
// scroll starts at `first` or at the top and ends `lines` below `last` or at the bottom: the
// shortest is not always the cheapest, since a region of the whole screen needs no margins.
void TerminalRenderer::FindScroll(Scroll& best, int lines, int first, int last) const {
  bool moved = false;
  for (int row = first; row <= last && !moved; ++row)
    moved = !Matches(row, row);
  if (!moved) return;
  for (int top : {first, 1}) {
    for (int bottom : {last + lines, rows_})
      ConsiderScroll(best, top, bottom, lines);
  }
}

// Where a band of the frame is what the terminal shows a few rows lower (a window whose text
// scrolled up), the terminal scrolls it there, when that saves more bytes than it costs.
void TerminalRenderer::ScrollRows(std::string& out) {
  int changedRows = 0;
  for (int row = 1; row <= rows_; ++row)
    changedRows += !Matches(row, row);
  if (changedRows < 2) return;
  costs_.assign(size_t(rows_ * rows_), -1);
  Scroll best;
  for (int lines = 1; lines < rows_; ++lines) {
    int first = 0;
    for (int row = 1; row <= rows_ - lines + 1; ++row) {
      if (row <= rows_ - lines && Matches(row, row + lines)) {
        if (first == 0) first = row;
      } else if (first != 0) {
        FindScroll(best, lines, first, row - 1);
        first = 0;
      }
    }
  }
  if (best.saving <= 0) return;

  std::optional<uint8_t> fill = FillAttribute(best.bottom);
  if (fill && capabilities_.backColourErase) {
    AppendAttributeChange(out, capabilities_, state_.attribute, *fill);
    state_.attribute = fill;
  }
  bool whole = best.top == 1 && best.bottom == rows_;
  if (!whole) {
    out += ScrollMargins(best.top, best.bottom);
    state_.position.reset();
  }
  if (capabilities_.scrollUp) {
    out += CsiCount(best.lines, 'S', 1);
  } else {
    out += CursorPosition(1, best.bottom);
    out.append(size_t(best.lines), '\n');
    state_.position = Position{1, best.bottom};
  }
  if (!whole) {
    out += FullScrollRegion;
    state_.position.reset();
  }

  size_t rowBytes = size_t(columns_) * 2;
  for (int row = best.top; row <= best.bottom - best.lines; ++row) {
    std::memcpy(&shown_[(row - 1) * rowBytes], ShownCell(1, row + best.lines), rowBytes);
    stale_[row - 1] = stale_[row + best.lines - 1];
  }
  // The last row's last cell, never written where writing it would scroll, is not known; the
  // row it went up to is drawn whole.
  if (capabilities_.wrapsAtOnce && best.bottom == rows_) stale_[rows_ - best.lines - 1] = true;
  for (int row = best.bottom - best.lines + 1; row <= best.bottom; ++row) {
    for (int column = 1; column <= columns_; ++column) {
      uint8_t* cell = &shown_[((row - 1) * columns_ + column - 1) * 2];
      cell[0] = ' ';
      cell[1] = fill.value_or(MonoNormal);
    }
    stale_[row - 1] = !fill;
  }
}

// Whether the terminal must be sent the cell. The last row's last cell never is where writing it
// would scroll (a terminal that wraps at once): it stays as it is.
bool TerminalRenderer::Changed(int column, int row) const {
  if (capabilities_.wrapsAtOnce && row == rows_ && column == columns_) return false;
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
  if (capabilities_.eraseLine && IsBlank(NextCell(columns_, row)) && Erasable(tailAttribute)) {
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
  std::string best = CursorPosition(target.column, target.row);
  auto consider = [&](std::string move) {
    if (move.size() < best.size()) best = std::move(move);
  };
  if (position && position->row == target.row) {
    if (target.column == 1) consider("\r");
    if (capabilities_.columnAddress) consider(CsiCount(target.column, 'G', 1));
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
  } else if (position && position->row + 1 == target.row && target.column == 1) {
    consider("\r\n");
  }
  out += best;
  position = target;
}

void TerminalRenderer::WriteCell(Position at, std::string& out) {
  const uint8_t* cell = NextCell(at.column, at.row);
  ChangeAttribute(cell[1], out);
  out += charset_.Glyph(cell[0]);
  if (at.column == columns_ && capabilities_.wrapsAtOnce) {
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
