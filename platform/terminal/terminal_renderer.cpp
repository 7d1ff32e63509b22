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

std::string_view DecscusrOf(CursorShape shape) {
  return shape == CursorShape::Underline ? "\x1b[4 q" : "\x1b[2 q";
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
  if (shown_.empty()) Cleared(out);
  for (int row = 1; row <= rows_; ++row)
    DrawRow(row, out);
  shown_ = next_;
  whole_ = false;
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

// The screen cleared in the terminal's own colours, which are no PC colour: every cell is drawn.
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
  whole_ = !monochrome;
}

// Whether the terminal must be sent the cell. The last row's last cell never is where writing it
// would scroll (a terminal that wraps at once): it stays as it is.
bool TerminalRenderer::Changed(int column, int row) const {
  if (capabilities_.wrapsAtOnce && row == rows_ && column == columns_) return false;
  return whole_ || std::memcmp(NextCell(column, row), ShownCell(column, row), 2) != 0;
}

// The row's damaged range is from its first changed cell to its last; unchanged cells inside it
// are skipped or rewritten, whichever is shorter.
void TerminalRenderer::DrawRow(int row, std::string& out) {
  int first = 1;
  while (first <= columns_ && !Changed(first, row))
    ++first;
  int last = columns_;
  while (last >= first && !Changed(last, row))
    --last;
  DrawRange(row, first, last, out);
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
