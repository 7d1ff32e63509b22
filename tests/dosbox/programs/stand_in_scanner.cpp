// STANDIN.EXE, MIRAVELT.EXE in the DOS tests: the scanner as the shell runs it, on the real
// machine. It writes a known text through each DOS output function (09h, 02h, 06h, 40h on handle
// 2, 40h on handle 1: the shell's hook draws them all alike), writes its command tail to the
// report file named after /p, notes in MEMORY.TXT how large the shell's memory block is while it
// runs (the block that is KELVORIN's) and where the shell's image waits meanwhile (the XMS
// driver's free kilobytes, the EMS handles open, the files in \TEMP), waits for a key when the
// environment holds SCANWAIT, and ends with the exit code of SCANEXIT (0 without it). With SCANBIG
// it first writes a megabyte of typical output through 40h, 4 KB a call, and notes in TIMING.TXT
// how long that took.
#include <cstdint>

#include "launcher/environment.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "tests/dosbox/programs/dos_file.h"
#include "tests/dosbox/programs/machine_probe.h"
#include "text/cp866_literal.h"

using text::operator""_cp866;

namespace {

void Dos(uint16_t ax, uint16_t bx, uint16_t cx, pc::FarPtr data) {
  pc::Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  regs.cx = cx;
  regs.ds = data.segment;
  regs.dx = data.offset;
  pc::Interrupt(pc::DosServicesVector, regs);
}

// A character at a time through 02h or 06h.
void PutChars(uint16_t function, text::TextView s) {
  for (uint8_t i = 0; i < s.length; ++i) {
    pc::Regs regs;
    regs.ax = function;
    regs.dx = s[i];
    pc::Interrupt(pc::DosServicesVector, regs);
  }
}

text::String Tail() {
  pc::FarPtr tail = pc::MakeFar(pc::ProgramSegment(), pc::PspCommandTail);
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

// A setting of the DOSBox test, given to the stand-in through the environment (SET NAME=VALUE).
bool Setting(text::TextView name) {
  return !launcher::GetEnvValue(name).IsEmpty();
}

// SCANEXIT=N chooses the exit code; 0 without it.
uint8_t ChosenExitCode() {
  text::String value = launcher::GetEnvValue("SCANEXIT"_cp866);
  uint8_t code = 0;
  for (uint8_t i = 0; i < value.Length() && value[i] >= '0' && value[i] <= '9'; ++i)
    code = uint8_t(code * 10 + (value[i] - '0'));
  return code;
}

void WriteMegabyte() {
  static uint8_t chunk[dos_test::TypicalChunkBytes];
  dos_test::FillTypicalChunk(chunk);
  dos_test::TimedSpan span;
  for (uint16_t i = 0; i < dos_test::TypicalChunks; ++i)
    Dos(0x4000, 1, dos_test::TypicalChunkBytes, pc::FarAddressOf(chunk));
  uint32_t cyclesPerKb = span.KiloCycles();
  uint32_t ticks = span.Ticks();
  dos_test::DosFile timing("TIMING.TXT"_cp866);
  timing.WriteValue("hook_cycles_per_kb"_cp866, cyclesPerKb);
  timing.WriteValue("hook_ticks"_cp866, ticks);
}

// The shell's own block, found by its name in the memory control blocks (DOS 4 and later name
// a program's block after it): the parents would not do, since FreeCOM's /C copy names itself
// as its own parent. The first block's segment lies at ES:BX-2 of INT 21h 52h.
uint32_t ShellBlockBytes() {
  static const char shellName[] = "KELVORIN";
  pc::Regs regs;
  regs.ax = 0x5200;
  pc::Interrupt(pc::DosServicesVector, regs);
  uint16_t block = pc::PeekWord(pc::MakeFar(regs.es, uint16_t(regs.bx - 2)));
  for (;;) {
    pc::FarPtr mcb = pc::MakeFar(block, 0);
    uint16_t owner = pc::PeekWord(mcb + pc::McbOwner);
    uint16_t paragraphs = pc::PeekWord(mcb + pc::McbParagraphs);
    bool named = owner == block + 1;
    for (uint8_t i = 0; i < pc::McbNameBytes && named; ++i)
      named = pc::PeekByte(mcb + uint16_t(pc::McbName + i)) == uint8_t(shellName[i]);
    if (named) return uint32_t(paragraphs) * 16;
    if (pc::PeekByte(mcb + pc::McbType) != pc::McbMember) return 0;
    block = uint16_t(block + paragraphs + 1);
  }
}

// INT 2Fh 4300h/4310h find the XMS driver; its function 08h answers the free kilobytes in DX.
uint32_t XmsFreeKb() {
  pc::Regs regs;
  regs.ax = pc::XmsInstallationCheck;
  pc::Interrupt(pc::MultiplexVector, regs);
  if (regs.AL() != pc::XmsInstalled) return 0;
  regs = pc::Regs{};
  regs.ax = pc::XmsEntryQuery;
  pc::Interrupt(pc::MultiplexVector, regs);
  pc::FarPtr entry = pc::MakeFar(regs.es, regs.bx);
  regs = pc::Regs{};
  regs.ax = 0x0800;
  pc::FarCall(entry, regs);
  return regs.dx;
}

// INT 67h 4Bh: BX the handles open; only when the EMS driver's name is there.
uint32_t EmsHandles() {
  uint16_t segment = pc::PeekWord(pc::MakeFar(0, pc::ExpandedMemoryVector * 4 + 2));
  for (uint8_t i = 0; i < pc::EmmDeviceNameBytes; ++i)
    if (pc::PeekByte(pc::MakeFar(segment, uint16_t(pc::EmmDeviceNameOffset + i))) !=
        uint8_t(pc::EmmDeviceName[i]))
      return 0;
  pc::Regs regs;
  regs.ax = 0x4B00;
  pc::Interrupt(pc::ExpandedMemoryVector, regs);
  return regs.AH() == 0 ? regs.bx : 0;
}

// INT 21h 4Eh and 4Fh (CX 0: plain files) through the names in \TEMP of the current drive.
uint32_t TempFiles() {
  static const char pattern[] = "\\TEMP\\*.*";
  uint32_t count = 0;
  pc::Regs regs;
  regs.ax = 0x4E00;
  pc::FarPtr at = pc::FarAddressOf(pattern);
  regs.ds = at.segment;
  regs.dx = at.offset;
  for (pc::Interrupt(pc::DosServicesVector, regs); !regs.Carry();
       pc::Interrupt(pc::DosServicesVector, regs)) {
    ++count;
    regs = pc::Regs{};
    regs.ax = 0x4F00;
  }
  return count;
}

}  // namespace

int main() {
  static const char dollarLine[] = "MIRAVELT stand-in 1.0\r\n$";
  static const char errorLine[] = "Checking drive\r\n";
  static const char outputLine[] = "Files checked: 3, infected: 0\r\n";
  if (Setting("SCANBIG"_cp866)) WriteMegabyte();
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
    memory.WriteValue("xms_free_kb"_cp866, XmsFreeKb());
    memory.WriteValue("ems_handles"_cp866, EmsHandles());
    memory.WriteValue("temp_files"_cp866, TempFiles());
  }
  if (Setting("SCANWAIT"_cp866)) {
    pc::Regs key;
    pc::Interrupt(pc::KeyboardBiosVector, key);
  }
  return ChosenExitCode();
}
