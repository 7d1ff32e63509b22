// The BIOS services that the program asks for, each with its register contract written once, over
// pc::Interrupt. Rows and columns count from 0, as the BIOS counts them; a caller that counts
// from 1 converts where it calls.
//
// Each call is always inlined: it is the register set and the call, no more, and a body of its
// own beside every caller's would only add a call (measured on KELVORIN.EXE at -Oz: 80 bytes
// less than the compiler's own choice). The shared shape of the video calls, VideoCall, is left
// to the compiler, which keeps one body where many call it.
#pragma once

#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace bios {

struct CursorPlace {
  uint8_t column = 0;
  uint8_t row = 0;
};

// A cursor's place with its shape: the first and last scan lines of the cell that it covers.
// In the order of DX and CX, as the BIOS answers them.
struct CursorState {
  CursorPlace place;
  uint8_t shapeBottom = 0;
  uint8_t shapeTop = 0;
};

struct VideoState {
  uint8_t mode = 0;
  uint8_t columns = 0;
  uint8_t page = 0;
};

// The shape of the video calls: AX, BX, CX and DX as given, the rest 0; the registers as the
// BIOS left them.
inline pc::Regs VideoCall(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
  pc::Regs regs{.ax = ax, .bx = bx, .cx = cx, .dx = dx};
  pc::Interrupt(pc::VideoBiosVector, regs);
  return regs;
}

// INT 10h 01h  CH the first scan line, CL the last (CX 2000h: no cursor).
[[gnu::always_inline]] inline void SetCursorShape(uint16_t lines) {
  VideoCall(0x0100, 0, lines);
}

// INT 10h 02h  BH the page, DH the row, DL the column.
[[gnu::always_inline]] inline void SetCursor(uint8_t column, uint8_t row, uint8_t page = 0) {
  VideoCall(0x0200, uint16_t(page << 8), 0, uint16_t(row << 8 | column));
}

// INT 10h 03h  BH the page -> DH the row, DL the column, CH and CL the shape's scan lines.
[[gnu::always_inline]] inline CursorState ReadCursor(uint8_t page = 0) {
  pc::Regs regs = VideoCall(0x0300, uint16_t(page << 8));
  return {{regs.DL(), regs.DH()}, regs.CL(), regs.CH()};
}

// INT 10h 06h  AL the lines (0 blanks the rectangle), BH the colour of the lines brought in,
// CH/CL the top row and left column, DH/DL the bottom row and right column, inclusive.
[[gnu::always_inline]] inline void ScrollUp(uint8_t lines, uint8_t colour, uint8_t left,
                                            uint8_t top, uint8_t right, uint8_t bottom) {
  VideoCall(uint16_t(0x0600 | lines), uint16_t(colour << 8), uint16_t(top << 8 | left),
            uint16_t(bottom << 8 | right));
}

// INT 10h 09h  AL the character, BL its attribute, BH the page (0), CX the count: cells from the
// cursor on, which does not move.
[[gnu::always_inline]] inline void WriteCharacter(uint8_t c, uint8_t attribute, uint16_t count) {
  VideoCall(uint16_t(0x0900 | c), attribute, count);
}

// INT 10h 0Fh  -> AL the mode, AH the columns, BH the active page.
[[gnu::always_inline]] inline VideoState ReadVideoState() {
  pc::Regs regs = VideoCall(0x0F00);
  return {regs.AL(), regs.AH(), regs.BH()};
}

// INT 10h 1130h  BH 0 -> CX the character height in scan lines, DL the last row (a BIOS without
// the call leaves DL 0, which the caller's registers held).
struct FontInformation {
  uint16_t height = 0;
  uint8_t lastRow = 0;
};
[[gnu::always_inline]] inline FontInformation ReadFontInformation() {
  pc::Regs regs = VideoCall(0x1130);
  return {regs.cx, regs.DL()};
}

// INT 10h 1200h  BL 10h -> BH 0 colour, 1 monochrome; BL the memory. An adapter without the EGA
// BIOS leaves BX as it was.
[[gnu::always_inline]] inline pc::Regs ReadEgaInformation(uint16_t request) {
  return VideoCall(0x1200, request);
}

// INT 10h 1A00h  -> AL 1Ah when the call exists, BL the active display's code.
[[gnu::always_inline]] inline pc::Regs ReadDisplayCombination() {
  return VideoCall(0x1A00);
}

// INT 10h FEh  ES:DI the video buffer -> ES:DI the program's shadow buffer under a multitasker
// that has one, unchanged otherwise.
[[gnu::always_inline]] inline pc::FarPtr ShadowBuffer(pc::FarPtr video) {
  pc::Regs regs{.ax = 0xFE00, .di = video.offset, .es = video.segment};
  pc::Interrupt(pc::VideoBiosVector, regs);
  return pc::MakeFar(regs.es, regs.di);
}

// INT 11h  -> AX the equipment list.
[[gnu::always_inline]] inline uint16_t EquipmentList() {
  pc::Regs regs;
  pc::Interrupt(pc::EquipmentListVector, regs);
  return regs.ax;
}

// INT 15h 86h  CX:DX microseconds to wait.
[[gnu::always_inline]] inline void Wait(uint32_t microseconds) {
  pc::Regs regs{.ax = 0x8600, .cx = uint16_t(microseconds >> 16), .dx = uint16_t(microseconds)};
  pc::Interrupt(pc::SystemServicesVector, regs);
}

// INT 16h 00h  waits for a keystroke -> AL the character (0 for an extended key), AH the scan
// code.
[[gnu::always_inline]] inline uint16_t ReadKey() {
  pc::Regs regs{.ax = 0x0000};
  pc::Interrupt(pc::KeyboardBiosVector, regs);
  return regs.ax;
}

// INT 16h 01h  -> the zero flag clear when a keystroke waits; it stays in the buffer.
[[gnu::always_inline]] inline bool KeyWaiting() {
  pc::Regs regs{.ax = 0x0100};
  pc::Interrupt(pc::KeyboardBiosVector, regs);
  return (regs.flags & pc::ZeroFlag) == 0;
}

}  // namespace bios
