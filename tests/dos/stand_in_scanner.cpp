// MIRAVELT.EXE for the DOSBox bench: the scanner as the shell runs it, on the real machine. It
// writes a known text through each DOS output function (09h, 02h, 06h, 40h on handle 2, 40h on
// handle 1: the shell's hook draws them all alike), writes its command tail to the report file
// named after /p, notes in MEMORY.TXT how large the shell's memory block is while it runs (the
// block of its parent's parent: the command interpreter ran it for the shell), waits for a key
// when the environment holds SCANWAIT, and ends with the exit code of SCANEXIT (0 without it).
// With SCANBIG it first writes a megabyte of typical output through 40h and notes in TIMING.TXT
// how many BIOS ticks it took.
#include <cstdint>

#include "platform/pc.h"
#include "tests/dos/dos_file.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

namespace {

constexpr uint8_t DosServices = 0x21;
constexpr uint16_t CommandTail = 0x80;
constexpr uint16_t ParentPsp = 0x16;
constexpr uint16_t EnvironmentSegment = 0x2C;
constexpr uint16_t BlockSizeOffset = 3;

void Dos(uint16_t ax, uint16_t bx, uint16_t cx, pc::FarPtr data) {
  pc::Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  regs.cx = cx;
  regs.ds = data.segment;
  regs.dx = data.offset;
  pc::Interrupt(DosServices, regs);
}

// A character at a time through 02h or 06h.
void PutChars(uint16_t function, text::TextView s) {
  for (uint8_t i = 0; i < s.length; ++i) {
    pc::Regs regs;
    regs.ax = function;
    regs.dx = s[i];
    pc::Interrupt(DosServices, regs);
  }
}

text::String Tail() {
  pc::FarPtr tail = pc::MakeFar(pc::ProgramSegment(), CommandTail);
  text::String text;
  uint8_t length = pc::PeekByte(tail);
  for (uint8_t i = 1; i <= length && i < 127; ++i)
    text.Append(pc::PeekByte(tail + i));
  return text;
}

// The name after "/p", up to the next switch or blank.
text::ShortString<80> ReportName(text::TextView tail) {
  text::ShortString<80> name;
  for (uint8_t i = 0; i + 1 < tail.length; ++i) {
    if (tail[i] != '/' || (tail[i + 1] != 'p' && tail[i + 1] != 'P')) continue;
    for (uint8_t j = uint8_t(i + 2); j < tail.length && tail[j] != '/' && tail[j] != ' '; ++j)
      name.Append(tail[j]);
    break;
  }
  return name;
}

// Where the value of NAME lies in the program's environment; false when it is not there.
bool EnvironmentValue(text::TextView name, pc::FarPtr& value) {
  uint16_t segment = pc::PeekWord(pc::MakeFar(pc::ProgramSegment(), EnvironmentSegment));
  pc::FarPtr at = pc::MakeFar(segment, 0);
  while (pc::PeekByte(at) != 0) {
    bool match = true;
    for (uint8_t i = 0; i < name.length && match; ++i)
      match = pc::PeekByte(at + i) == name[i];
    if (match && pc::PeekByte(at + name.length) == '=') {
      value = at + uint16_t(name.length + 1);
      return true;
    }
    while (pc::PeekByte(at) != 0)
      at = at + 1;
    at = at + 1;
  }
  return false;
}

bool EnvironmentHas(text::TextView name) {
  pc::FarPtr value;
  return EnvironmentValue(name, value);
}

// SCANEXIT=N chooses the exit code; 0 without it.
uint8_t ChosenExitCode() {
  pc::FarPtr value;
  if (!EnvironmentValue("SCANEXIT"_cp866, value)) return 0;
  uint8_t code = 0;
  for (uint8_t c = pc::PeekByte(value); c >= '0' && c <= '9'; c = pc::PeekByte(value))
    code = uint8_t(code * 10 + (c - '0')), value = value + 1;
  return code;
}

constexpr pc::FarPtr BiosTicks = pc::MakeFar(0x0040, 0x006C);
constexpr uint16_t ChunkBytes = 4096;
constexpr uint16_t Chunks = 256;  // a megabyte

uint32_t Ticks() {
  return uint32_t(pc::PeekWord(BiosTicks + 2)) << 16 | pc::PeekWord(BiosTicks);
}

// Lines as a scanner writes them, 4 KB of them, written 256 times.
void WriteMegabyte() {
  static uint8_t chunk[ChunkBytes];
  static const char line[] = "C:\\WORK\\REPORT.DOC\tOk\r\n";
  for (uint16_t i = 0; i < ChunkBytes; ++i)
    chunk[i] = uint8_t(line[i % (sizeof line - 1)]);
  uint32_t start = Ticks();
  for (uint16_t i = 0; i < Chunks; ++i)
    Dos(0x4000, 1, ChunkBytes, pc::FarAddressOf(chunk));
  uint32_t ticks = Ticks() - start;
  dos_test::DosFile timing("TIMING.TXT"_cp866);
  timing.WriteValue("hook_ticks"_cp866, ticks);
}

uint32_t ShellBlockBytes() {
  uint16_t interpreter = pc::PeekWord(pc::MakeFar(pc::ProgramSegment(), ParentPsp));
  uint16_t shell = pc::PeekWord(pc::MakeFar(interpreter, ParentPsp));
  return uint32_t(pc::PeekWord(pc::MakeFar(uint16_t(shell - 1), BlockSizeOffset))) * 16;
}

}  // namespace

int main() {
  static const char dollarLine[] = "MIRAVELT stand-in 1.0\r\n$";
  static const char errorLine[] = "Checking drive\r\n";
  static const char outputLine[] = "Files checked: 3, infected: 0\r\n";
  if (EnvironmentHas("SCANBIG"_cp866)) WriteMegabyte();
  Dos(0x0900, 0, 0, pc::FarAddressOf(dollarLine));
  static const char charLines[] = "Char 02h\r\nChar 06h\r\n";
  text::TextView chars{reinterpret_cast<const uint8_t*>(charLines), 10};
  PutChars(0x0200, chars);
  PutChars(0x0600, {chars.data + 10, 10});
  Dos(0x4000, 2, sizeof errorLine - 1, pc::FarAddressOf(errorLine));
  Dos(0x4000, 1, sizeof outputLine - 1, pc::FarAddressOf(outputLine));

  text::String tail = Tail();
  text::ShortString<80> report = ReportName(tail);
  if (report.Length() > 0) {
    dos_test::DosFile file(report);
    file.Write(tail);
  }
  {
    dos_test::DosFile memory("MEMORY.TXT"_cp866);
    memory.WriteValue("shell_block"_cp866, ShellBlockBytes());
  }
  if (EnvironmentHas("SCANWAIT"_cp866)) {
    pc::Regs key;
    pc::Interrupt(0x16, key);
  }
  return ChosenExitCode();
}
