// INT 21h 3Dh opens (DS:DX name, AL 0 read) -> AX handle; 3Fh reads (BX handle, CX bytes, DS:DX)
// -> AX bytes read; 3Eh closes (BX handle).
#include "tests/dosbox/programs/stack_scan.h"

#include "platform/dos_calls.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "tests/dosbox/programs/dos_file.h"

namespace dos_test {

namespace {

constexpr uint8_t Paint = 0xAA;

// The words of the .EXE header that give the stacks.
struct ExeHeader {
  uint16_t words[16] = {};
  uint16_t StackSegment() const { return words[7]; }  // relative to the load segment
  uint16_t CodeSegment() const { return words[11]; }  // relative: past the resident part
  uint16_t StackTop() const { return words[8]; }
  uint16_t EntryStackBottom() const { return words[14]; }
  uint16_t StackBottom() const { return words[15]; }
};

bool ReadHeader(text::TextView program, ExeHeader& header) {
  text::ShortString<80> name = Asciiz(program);
  dos::Answer opened = dos::OpenFile(pc::FarAddressOf(name.Data()), 0);
  if (!opened.ok) return false;
  dos::Answer read =
      dos::ReadFile(opened.value, pc::FarAddressOf(header.words), sizeof header.words);
  bool whole = read.ok && read.value == sizeof header.words;
  dos::CloseFile(opened.value);
  return whole && header.words[0] == 0x5A4D;
}

// Bytes used of the stack from `bottom` up to `top` in `segment`: all above the paint left.
uint16_t UsedBytes(uint16_t segment, uint16_t bottom, uint16_t top) {
  uint16_t at = bottom;
  while (at < top && pc::PeekByte(pc::MakeFar(segment, at)) == Paint)
    ++at;
  return uint16_t(top - at);
}

}  // namespace

StackUse ScanStacks(text::TextView program, uint16_t programSegment) {
  StackUse use;
  ExeHeader header;
  if (programSegment == 0 || !ReadHeader(program, header)) return use;
  uint16_t data = uint16_t(programSegment + pc::PspParagraphs + header.StackSegment());
  use.found = true;
  use.entryStackBytes = uint16_t(header.StackBottom() - header.EntryStackBottom());
  use.entryStackUsed = UsedBytes(data, header.EntryStackBottom(), header.StackBottom());
  use.stackBytes = uint16_t(header.StackTop() - header.StackBottom());
  use.stackUsed = UsedBytes(data, header.StackBottom(), header.StackTop());
  uint16_t resident = uint16_t(programSegment + pc::PspParagraphs);
  // The resident part's header: its stack's bottom, the handler entries' top, the run's top,
  // and where its flag of a first run lies.
  uint16_t words[4];
  for (uint8_t i = 0; i < 4 && header.CodeSegment() != 0; ++i)
    words[i] = pc::PeekWord(pc::MakeFar(resident, uint16_t(i * 2)));
  if (header.CodeSegment() != 0 && pc::PeekByte(pc::MakeFar(resident, words[3])) != 0) {
    use.resident = true;
    use.residentStackBytes = uint16_t(words[2] - words[0]);
    use.residentStackUsed = UsedBytes(resident, words[0], words[2]);
    use.residentRunShareBytes = uint16_t(words[2] - words[1]);
    use.residentRunShareUsed = UsedBytes(resident, words[1], words[2]);
  }
  return use;
}

}  // namespace dos_test
