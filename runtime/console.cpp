// Console text output through the video BIOS, page 0 only, its calls counting from 0 and the
// console's positions from 1.
// The hardware cursor is the console's cursor: it is read at the start of each write, so that
// whoever else moves it (the screen layer, a child program) is followed.
#include "runtime/console.h"

#include <cstdint>

#include "platform/bios_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace runtime::console {

namespace {

constexpr uint8_t BlinkBit = 0x80;
constexpr uint8_t DefaultRows = 25;

constexpr uint8_t CarriageReturn = 0x0D;
constexpr uint8_t LineFeed = 0x0A;
constexpr uint8_t Backspace = 0x08;
constexpr uint8_t Bell = 0x07;

struct ConsoleState {
  Window window;
  uint8_t columns = 80;
  uint8_t rows = 25;
  uint8_t textColour = 0x07;
};

ConsoleState console;

// An absolute 1-based cell.
struct Position {
  uint8_t column = 1;
  uint8_t row = 1;
};

Position ReadCursor() {
  bios::CursorPlace at = bios::ReadCursor().place;
  return {uint8_t(at.column + 1), uint8_t(at.row + 1)};
}

void SetCursor(Position at) {
  bios::SetCursor(uint8_t(at.column - 1), uint8_t(at.row - 1));
}

// Scrolls the window up by `lines` in the text colour; 0 blanks it.
void ScrollWindow(uint8_t lines) {
  const Window& w = console.window;
  bios::ScrollUp(lines, console.textColour, uint8_t(w.left - 1), uint8_t(w.top - 1),
                 uint8_t(w.right - 1), uint8_t(w.bottom - 1));
}

void DrawGlyph(uint8_t c) {
  bios::WriteCharacter(c, console.textColour, 1);
}

void NextLine(Position& at) {
  if (at.row >= console.window.bottom) {
    ScrollWindow(1);
  } else {
    ++at.row;
  }
}

// One byte at `at`, which follows it; the hardware cursor is set only where a glyph is drawn.
void Put(uint8_t c, Position& at) {
  switch (c) {
    case CarriageReturn:
      at.column = console.window.left;
      return;
    case LineFeed:
      NextLine(at);
      return;
    case Backspace:
      if (at.column > console.window.left) --at.column;
      return;
    case Bell:
      return;
    default:
      SetCursor(at);
      DrawGlyph(c);
      if (at.column >= console.window.right) {
        at.column = console.window.left;
        NextLine(at);
      } else {
        ++at.column;
      }
  }
}

uint8_t DisplayRows() {
  uint8_t lastRow = bios::ReadFontInformation().lastRow;
  return lastRow == 0 ? DefaultRows : uint8_t(lastRow + 1);
}

}  // namespace

void Start() {
  bios::VideoState video = bios::ReadVideoState();
  console = ConsoleState{};
  console.columns = video.columns;
  console.rows = DisplayRows();
  console.window = Window{1, 1, console.columns, console.rows};

  Position cursor = ReadCursor();
  uint16_t segment =
      video.mode == pc::MonochromeTextMode ? pc::MonochromeVideoSegment : pc::ColourVideoSegment;
  uint16_t cell = uint16_t(((cursor.row - 1) * console.columns + (cursor.column - 1)) * 2);
  console.textColour = uint8_t(pc::PeekByte(pc::MakeFar(segment, uint16_t(cell + 1))) & ~BlinkBit);
}

void Write(uint8_t c) {
  Position at = ReadCursor();
  Put(c, at);
  SetCursor(at);
}

void Write(text::TextView s) {
  Position at = ReadCursor();
  for (uint8_t i = 0; i < s.length; ++i)
    Put(s[i], at);
  SetCursor(at);
}

void WriteLine(text::TextView s) {
  static constexpr uint8_t lineEnd[] = {CarriageReturn, LineFeed};
  Write(s);
  Write(text::TextView{lineEnd, 2});
}

void Clear() {
  ScrollWindow(0);
  SetCursor({console.window.left, console.window.top});
}

bool SetWindow(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom) {
  if (left < 1 || top < 1 || left > right || top > bottom) return false;
  if (right > console.columns || bottom > console.rows) return false;
  console.window = Window{left, top, right, bottom};
  SetCursor({left, top});
  return true;
}

Window GetWindow() {
  return console.window;
}

void MoveCursor(uint8_t column, uint8_t row) {
  const Window& w = console.window;
  if (column < 1 || row < 1) return;
  if (column > w.right - w.left + 1 || row > w.bottom - w.top + 1) return;
  SetCursor({uint8_t(w.left + column - 1), uint8_t(w.top + row - 1)});
}

uint8_t CursorX() {
  return uint8_t(ReadCursor().column - console.window.left + 1);
}

uint8_t CursorY() {
  return uint8_t(ReadCursor().row - console.window.top + 1);
}

uint8_t TextColour() {
  return console.textColour;
}

void SetTextColour(uint8_t attr) {
  console.textColour = attr;
}

}  // namespace runtime::console
