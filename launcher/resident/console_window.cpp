// The cursor of page 0 lies in the BIOS data area (0040:0050, column then row), where
// INT 10h 09h and 03h read it.
#include "launcher/resident/console_window.h"

#include <cstdint>

#include "launcher/resident/page_cells.h"
#include "platform/bios_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace launcher {

CaptureWindow ConsoleWindow;

namespace {

constexpr uint8_t Bell = 0x07;
constexpr uint8_t Backspace = 0x08;
constexpr uint8_t Tab = 0x09;
constexpr uint8_t LineFeed = 0x0A;
constexpr uint8_t CarriageReturn = 0x0D;
constexpr uint16_t ControlCodes =
    1u << Bell | 1u << Backspace | 1u << Tab | 1u << LineFeed | 1u << CarriageReturn;
constexpr uint8_t TabStop = 8;
constexpr uint8_t Blanks[TabStop] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
constexpr pc::FarPtr BiosCursorOfPageZero = pc::BiosDataArea + pc::BiosCursorPositions;

PageCells page;

// The BIOS's cursor of page 0 as the rules' own calls would have moved it by now, row * 256 +
// column: where a cell is drawn. After every byte but the bell it is the window cursor; only a
// child that moved it between two of its DOS calls leaves it elsewhere.
uint16_t biosCursor = 0;
uint16_t biosCursorAtStart = 0;

bool IsControl(uint8_t c) {
  return c <= CarriageReturn && ((ControlCodes >> c) & 1) != 0;
}

uint16_t WindowCursor() {
  return uint16_t(ConsoleWindow.cursorRow << 8 | ConsoleWindow.cursorColumn);
}

void FollowWindowCursor() {
  biosCursor = WindowCursor();
}

// The BIOS moves the rows; what is pending is written first, so that it moves with them.
void ScrollWindowUp() {
  const CaptureWindow& w = ConsoleWindow;
  page.Flush();
  bios::ScrollUp(1, w.colour, w.left, w.top, w.right, w.bottom);
}

// The window cursor past a cell drawn at it.
void Advance() {
  CaptureWindow& w = ConsoleWindow;
  if (w.cursorColumn < w.right) {
    w.cursorColumn++;
    return;
  }
  w.cursorColumn = w.left;
  if (w.cursorRow < w.bottom) {
    w.cursorRow++;
  } else {
    ScrollWindowUp();
  }
}

uint16_t RoomInRow() {
  return uint16_t(ConsoleWindow.right - ConsoleWindow.cursorColumn + 1);
}

// What `count` PutAndAdvance calls with the cursor following each draw, for as many cells as
// the window's row has left.
void DrawAlongRow(const uint8_t* characters, uint16_t count) {
  CaptureWindow& w = ConsoleWindow;
  if (biosCursor != WindowCursor()) {
    PutAndAdvance(*characters++);
    FollowWindowCursor();
    if (--count == 0) return;
  }
  page.Put(w.cursorColumn, w.cursorRow, characters, count, w.colour);
  w.cursorColumn = uint8_t(w.cursorColumn + count - 1);
  Advance();
  FollowWindowCursor();
}

void Backspaced() {
  CaptureWindow& w = ConsoleWindow;
  if (w.cursorColumn <= w.left) return;
  w.cursorColumn--;
  FollowWindowCursor();
  page.Put(w.cursorColumn, w.cursorRow, Blanks, 1, w.colour);
}

void Tabbed() {
  CaptureWindow& w = ConsoleWindow;
  uint8_t fromLeft = uint8_t(w.cursorColumn - w.left);
  uint16_t spaces = uint8_t(((fromLeft + TabStop) & ~(TabStop - 1)) - fromLeft);
  while (spaces > 0) {
    uint16_t room = RoomInRow();
    uint16_t drawn = spaces < room ? spaces : room;
    DrawAlongRow(Blanks, drawn);
    spaces = uint16_t(spaces - drawn);
  }
}

void LineFed() {
  CaptureWindow& w = ConsoleWindow;
  if (w.cursorRow < w.bottom) {
    w.cursorRow++;
  } else {
    ScrollWindowUp();
  }
  FollowWindowCursor();
}

}  // namespace

void BeginConsoleOutput() {
  page.Start();
  biosCursorAtStart = pc::PeekWord(BiosCursorOfPageZero);
  biosCursor = biosCursorAtStart;
}

void EndConsoleOutput() {
  page.Flush();
  if (biosCursor != biosCursorAtStart)
    bios::SetCursor(uint8_t(biosCursor), uint8_t(biosCursor >> 8));
}

void PutAndAdvance(uint8_t c) {
  page.Put(uint8_t(biosCursor), uint8_t(biosCursor >> 8), &c, 1, ConsoleWindow.colour);
  Advance();
}

void PutConsoleChar(uint8_t c) {
  PutConsoleText(&c, 1);
}

void PutConsoleText(const uint8_t* bytes, uint16_t count) {
  CaptureWindow& w = ConsoleWindow;
  while (count > 0) {
    uint16_t taken = 1;
    switch (*bytes) {
      case Bell:
        break;
      case Backspace:
        Backspaced();
        break;
      case Tab:
        Tabbed();
        break;
      case LineFeed:
        LineFed();
        break;
      case CarriageReturn:
        w.cursorColumn = w.left;
        FollowWindowCursor();
        break;
      default: {
        uint16_t room = RoomInRow();
        uint16_t most = count < room ? count : room;
        while (taken < most && !IsControl(bytes[taken]))
          ++taken;
        DrawAlongRow(bytes, taken);
      }
    }
    bytes += taken;
    count = uint16_t(count - taken);
  }
}

}  // namespace launcher
