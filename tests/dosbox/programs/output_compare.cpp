// OUTCMP.EXE: the output hook against the drawing it stands for, on DOSBox's own BIOS. Each case
// sets a video mode (with its rows and its active page), fills pages 0 and 1 with a pattern and
// plays a child's DOS calls twice from that same screen: once drawn by the rules a byte at a
// time through INT 10h 09h, 02h and 06h, as the hook drew them before it wrote video memory
// itself, and once through the hook on INT 21h. Between some calls the child moves the cursor.
// After every call the BIOS's cursor (INT 10h 03h) and the CRTC's (registers 0Eh and 0Fh) must be
// the same in both, and at the end every byte of pages 0 and 1. OUTCMP.TXT gets, for each case,
// the mode, columns and rows it ran in, how many calls and bytes differed, and how many bytes
// the drawing changed.
#include <cstdint>

#include "launcher/resident/console_window.h"
#include "launcher/resident/output_hook.h"
#include "platform/bios_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/vectors.h"
#include "tests/dosbox/programs/dos_file.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

namespace {

constexpr uint8_t Colour = 0x56;
constexpr pc::FarPtr Bios = pc::BiosDataArea;

struct Case {
  uint8_t mode;
  bool fiftyRows;                    // the 8 x 8 font loaded
  uint8_t page;                      // shown while the child runs
  uint8_t left, top, right, bottom;  // 1-based, as RunCaptured takes them
  uint8_t column, row;               // the cursor at the start, inside the window
};

constexpr Case Cases[] = {
    {3, false, 0, 1, 1, 80, 25, 1, 1},    // the shell's window
    {3, false, 0, 21, 6, 50, 12, 30, 9},  // a window inside the screen
    {1, false, 0, 1, 1, 40, 25, 1, 1},    // 40 columns
    {1, false, 0, 1, 1, 80, 25, 1, 1},    // the shell's window, wider than the display
    {1, false, 0, 5, 3, 30, 10, 29, 4},
    {7, false, 0, 1, 1, 80, 25, 5, 3},  // an MDA's mode, in B000h
    {3, true, 0, 1, 1, 80, 50, 1, 1},   // 50 rows
    {3, true, 0, 11, 44, 70, 50, 12, 45},
    {3, false, 1, 1, 1, 80, 25, 1, 1},  // page 1 shown: cells go to page 0, scrolls to page 1
};
constexpr uint8_t CaseCount = sizeof Cases / sizeof Cases[0];

// A call of the child: where it first puts the cursor (column 0: it does not), the DOS
// function, and its bytes: one for 02h and 06h, up to a "$" for 09h, `length` for 40h.
struct ChildCall {
  uint8_t moveColumn, moveRow;
  uint8_t function;
  const uint8_t* bytes;
  uint16_t length;
};

constexpr uint16_t MixedBytes = 1500;
uint8_t mixed[MixedBytes];

// Text of the whole code page with every control code that the rules know and some they do
// not, lines of every length among them.
void FillMixed() {
  static const char controls[] = "\r\n\t\b\a\x01\x1B\x0C";
  uint32_t state = 12345;
  for (uint16_t i = 0; i < MixedBytes; ++i) {
    state = state * 1103515245u + 12345u;
    uint8_t pick = uint8_t(state >> 16);
    mixed[i] = pick < 24 ? uint8_t(controls[pick % 8]) : uint8_t(32 + (state >> 24) % 224);
  }
}

const uint8_t bell[] = {0x07};
const uint8_t letter[] = {'q'};
const uint8_t tab[] = {0x09};
const uint8_t backspaces[] = {0x08, 0x08, 'r'};
const uint8_t dollarString[] = {'c', 'd', 0x09, 'e', 0x0D, 0x0A, 'f', '$', 'g'};
const uint8_t lines[] = "C:\\WORK\\REPORT.DOC\tOk\r\nC:\\GAMES\\TETRIS.EXE\tinfected\r\n";

const ChildCall Calls[] = {
    {0, 0, 0x40, lines, sizeof lines - 1},
    {10, 5, 0x02, bell, 1},   // a bell leaves the child's cursor
    {0, 0, 0x06, letter, 1},  // drawn where the child left it
    {20, 7, 0x40, tab, 1},
    {0, 0, 0x09, dollarString, 0},
    {30, 9, 0x40, backspaces, 3},
    {0, 0, 0x40, mixed, MixedBytes},
    {2, 2, 0x40, mixed, MixedBytes},
    {0, 0, 0x02, letter, 1},
    {0, 0, 0x40, lines, 0},
    {0, 0, 0x40, mixed, MixedBytes},
};
constexpr uint8_t CallCount = sizeof Calls / sizeof Calls[0];

// The rules as the hook drew them a byte at a time through the BIOS, on page 0.
namespace reference {

launcher::CaptureWindow w;

void PlaceCursor() {
  bios::SetCursor(w.cursorColumn, w.cursorRow);
}

void WriteCell(uint8_t c) {
  bios::WriteCharacter(c, w.colour, 1);
}

void ScrollUp() {
  bios::ScrollUp(1, w.colour, w.left, w.top, w.right, w.bottom);
}

void PutAndAdvance(uint8_t c) {
  WriteCell(c);
  if (w.cursorColumn < w.right) {
    w.cursorColumn++;
  } else {
    w.cursorColumn = w.left;
    if (w.cursorRow < w.bottom) {
      w.cursorRow++;
    } else {
      ScrollUp();
    }
  }
}

void PutConsoleChar(uint8_t c) {
  switch (c) {
    case 0x07:
      return;
    case 0x08:
      if (w.cursorColumn <= w.left) return;
      w.cursorColumn--;
      PlaceCursor();
      WriteCell(' ');
      return;
    case 0x09:
      for (uint8_t n = uint8_t(((w.cursorColumn - w.left + 8) & 0xF8) + w.left - w.cursorColumn);
           n > 0; --n) {
        PutAndAdvance(' ');
        PlaceCursor();
      }
      return;
    case 0x0A:
      if (w.cursorRow < w.bottom) {
        w.cursorRow++;
      } else {
        ScrollUp();
      }
      PlaceCursor();
      return;
    case 0x0D:
      w.cursorColumn = w.left;
      PlaceCursor();
      return;
    default:
      PutAndAdvance(c);
      PlaceCursor();
  }
}

void Play(const ChildCall& call) {
  if (call.function == 0x02 || call.function == 0x06) {
    PutConsoleChar(call.bytes[0]);
    return;
  }
  for (uint16_t i = 0; call.function == 0x09 ? call.bytes[i] != '$' : i < call.length; ++i)
    PutConsoleChar(call.bytes[i]);
}

}  // namespace reference

void PlayThroughTheHook(const ChildCall& call) {
  pc::Regs regs;
  regs.ax = uint16_t(call.function << 8);
  regs.bx = 1;
  regs.cx = call.length;
  pc::FarPtr bytes = pc::FarAddressOf(call.bytes);
  regs.ds = bytes.segment;
  regs.dx = call.function == 0x02 || call.function == 0x06 ? call.bytes[0] : bytes.offset;
  pc::Interrupt(pc::DosServicesVector, regs);
}

uint16_t VideoSegment() {
  return pc::PeekByte(Bios + pc::BiosVideoMode) == pc::MonochromeTextMode
             ? pc::MonochromeVideoSegment
             : pc::ColourVideoSegment;
}

// Pages 0 and 1.
uint16_t PagesBytes() {
  return uint16_t(pc::PeekWord(Bios + pc::BiosPageBytes) * 2);
}

uint16_t Pattern(uint16_t cell) {
  return uint16_t(('A' + cell % 26) | (1 + cell / 26 % 7) << 12 | 0x0700);
}

void SetUpScreen(const Case& c) {
  bios::VideoCall(c.mode);                     // 00h: the mode
  if (c.fiftyRows) bios::VideoCall(0x1112);    // the 8 x 8 font: 50 rows
  bios::VideoCall(uint16_t(0x0500 | c.page));  // 05h: the page shown
  for (uint16_t at = 0; at < PagesBytes(); at += 2)
    pc::PokeWord(pc::MakeFar(VideoSegment(), at), Pattern(uint16_t(at / 2)));
  bios::SetCursor(uint8_t(c.column - 1), uint8_t(c.row - 1));
}

launcher::CaptureWindow WindowOf(const Case& c) {
  launcher::CaptureWindow w;
  w.left = uint8_t(c.left - 1);
  w.top = uint8_t(c.top - 1);
  w.right = uint8_t(c.right - 1);
  w.bottom = uint8_t(c.bottom - 1);
  w.colour = Colour;
  w.cursorColumn = uint8_t(c.column - 1);
  w.cursorRow = uint8_t(c.row - 1);
  return w;
}

// The BIOS's cursor of page 0 in the high word, the CRTC's cursor address in the low word.
uint32_t Cursors() {
  uint16_t crtc = pc::PeekWord(Bios + pc::BiosCrtcPort);
  pc::OutPort(crtc, 0x0E);
  uint8_t high = pc::InPort(uint16_t(crtc + 1));
  pc::OutPort(crtc, 0x0F);
  uint8_t low = pc::InPort(uint16_t(crtc + 1));
  bios::CursorPlace at = bios::ReadCursor().place;
  return uint32_t(at.row << 8 | at.column) << 16 | uint16_t(high << 8 | low);
}

void MoveChildCursor(const ChildCall& call) {
  if (call.moveColumn != 0)
    bios::SetCursor(uint8_t(call.moveColumn - 1), uint8_t(call.moveRow - 1));
}

uint32_t referenceCursors[CallCount];
constexpr uint16_t MostPagesBytes = 2 * 8192;
uint8_t referencePages[MostPagesBytes];
uint8_t hookPages[MostPagesBytes];

struct Outcome {
  uint16_t callsDiffering = 0;
  uint16_t bytesDiffering = 0;
  uint16_t bytesDrawn = 0;
};

Outcome Compare(const Case& c) {
  SetUpScreen(c);
  reference::w = WindowOf(c);
  for (uint8_t i = 0; i < CallCount; ++i) {
    MoveChildCursor(Calls[i]);
    reference::Play(Calls[i]);
    referenceCursors[i] = Cursors();
  }
  uint16_t bytes = PagesBytes();
  pc::CopyFromFar(pc::MakeFar(VideoSegment(), 0), referencePages, bytes);

  Outcome outcome;
  SetUpScreen(c);
  launcher::ConsoleWindow = WindowOf(c);
  launcher::ChainVector = runtime::GetVector(pc::DosServicesVector);
  runtime::SetVector(pc::DosServicesVector, launcher::BindOutputHook());
  for (uint8_t i = 0; i < CallCount; ++i) {
    MoveChildCursor(Calls[i]);
    PlayThroughTheHook(Calls[i]);
    outcome.callsDiffering += Cursors() != referenceCursors[i];
  }
  runtime::SetVector(pc::DosServicesVector, launcher::ChainVector);
  pc::CopyFromFar(pc::MakeFar(VideoSegment(), 0), hookPages, bytes);
  for (uint16_t at = 0; at < bytes; ++at) {
    outcome.bytesDiffering += hookPages[at] != referencePages[at];
    uint16_t pattern = Pattern(uint16_t(at / 2));
    outcome.bytesDrawn += hookPages[at] != uint8_t(at % 2 == 0 ? pattern : pattern >> 8);
  }
  return outcome;
}

// "name_N", N the case.
text::ShortString<24> OfCase(text::TextView name, uint8_t index) {
  text::ShortString<24> named;
  named.Append(name);
  named.Append('_');
  named.Append(uint8_t('0' + index));
  return named;
}

}  // namespace

int main() {
  FillMixed();
  dos_test::DosFile findings("OUTCMP.TXT"_cp866);
  for (uint8_t i = 0; i < CaseCount; ++i) {
    Outcome outcome = Compare(Cases[i]);
    findings.WriteValue(OfCase("mode"_cp866, i), pc::PeekByte(Bios + pc::BiosVideoMode));
    findings.WriteValue(OfCase("columns"_cp866, i), pc::PeekWord(Bios + pc::BiosColumns));
    findings.WriteValue(OfCase("rows"_cp866, i), pc::PeekByte(Bios + pc::BiosLastRow) + 1u);
    findings.WriteValue(OfCase("calls_differing"_cp866, i), outcome.callsDiffering);
    findings.WriteValue(OfCase("bytes_differing"_cp866, i), outcome.bytesDiffering);
    findings.WriteValue(OfCase("bytes_drawn"_cp866, i), outcome.bytesDrawn);
  }
  bios::VideoCall(pc::ColourTextMode);
  return 0;
}
