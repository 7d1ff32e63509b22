// The BIOS video calls, all on page 0:
//   INT 10h 02h  DH row, DL column: the cursor position
//   INT 10h 06h  AL 1 line up in rows CH..DH, columns CL..DL, the new line in attribute BH
//   INT 10h 09h  AL the character, BL its attribute, CX 1 cell, at the cursor, which stays
#include "launcher/console_window.h"

#include <cstdint>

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
constexpr uint8_t TabStop = 8;

void WriteCell(uint8_t c) {
  pc::Regs regs;
  regs.ax = uint16_t(0x0900 | c);
  regs.bx = ConsoleWindow.colour;  // BH 0, the page
  regs.cx = 1;
  pc::Interrupt(pc::VideoBiosVector, regs);
}

void ScrollWindowUp() {
  const CaptureWindow& w = ConsoleWindow;
  pc::Regs regs;
  regs.ax = 0x0601;
  regs.SetBH(w.colour);
  regs.SetCH(w.top);
  regs.SetCL(w.left);
  regs.SetDH(w.bottom);
  regs.SetDL(w.right);
  pc::Interrupt(pc::VideoBiosVector, regs);
}

void Backspaced() {
  CaptureWindow& w = ConsoleWindow;
  if (w.cursorColumn <= w.left) return;
  w.cursorColumn--;
  PlaceHardwareCursor();
  WriteCell(' ');
}

void Tabbed() {
  CaptureWindow& w = ConsoleWindow;
  uint8_t fromLeft = uint8_t(w.cursorColumn - w.left);
  uint8_t spaces = uint8_t(((fromLeft + TabStop) & ~(TabStop - 1)) - fromLeft);
  for (uint8_t i = 0; i < spaces; ++i) {
    PutAndAdvance(' ');
    PlaceHardwareCursor();
  }
}

void LineFed() {
  CaptureWindow& w = ConsoleWindow;
  if (w.cursorRow < w.bottom) {
    w.cursorRow++;
  } else {
    ScrollWindowUp();
  }
  PlaceHardwareCursor();
}

}  // namespace

void PlaceHardwareCursor() {
  pc::Regs regs;
  regs.ax = 0x0200;  // BH 0, the page
  regs.SetDH(ConsoleWindow.cursorRow);
  regs.SetDL(ConsoleWindow.cursorColumn);
  pc::Interrupt(pc::VideoBiosVector, regs);
}

void PutAndAdvance(uint8_t c) {
  CaptureWindow& w = ConsoleWindow;
  WriteCell(c);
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

void PutConsoleChar(uint8_t c) {
  switch (c) {
    case Bell:
      return;
    case Backspace:
      Backspaced();
      return;
    case Tab:
      Tabbed();
      return;
    case LineFeed:
      LineFed();
      return;
    case CarriageReturn:
      ConsoleWindow.cursorColumn = ConsoleWindow.left;
      PlaceHardwareCursor();
      return;
    default:
      PutAndAdvance(c);
      PlaceHardwareCursor();
      return;
  }
}

}  // namespace launcher
