// INT 21h 4Ah (ES block, BX paragraphs) to shrink the program's block, 4B00h (DS:DX the ASCIIZ
// path, ES:BX the parameter block) to run the child, 4Dh (AL its exit code).
#include "tests/dosbox/programs/dos_exec.h"

#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "tests/dosbox/programs/dos_file.h"

namespace dos_test {

namespace {

constexpr uint16_t FirstFcb = 0x5C;
constexpr uint16_t SecondFcb = 0x6C;

struct ParameterBlock {
  uint16_t environment = 0;  // 0: a copy of the caller's
  pc::FarPtr commandTail;
  pc::FarPtr firstFcb;
  pc::FarPtr secondFcb;
};
static_assert(sizeof(ParameterBlock) == 14, "the layout DOS reads");

void ShrinkToHeapStart() {
  uint16_t psp = pc::ProgramSegment();
  pc::FarPtr heap = pc::FarAddressOf(pc::HeapMemory().begin);
  pc::Regs regs;
  regs.ax = 0x4A00;
  regs.es = psp;
  regs.bx = uint16_t(heap.segment - psp + (heap.offset + 15) / 16);
  pc::Interrupt(pc::DosServicesVector, regs);
}

}  // namespace

ExecResult RunProgram(text::TextView path, text::TextView tail) {
  ShrinkToHeapStart();
  text::ShortString<80> name = Asciiz(path);
  // The tail as DOS keeps it: a count, the characters, a carriage return.
  uint8_t commandTail[128] = {};
  commandTail[0] = tail.length < 126 ? tail.length : 126;
  for (uint8_t i = 0; i < commandTail[0]; ++i)
    commandTail[1 + i] = tail[i];
  commandTail[1 + commandTail[0]] = '\r';

  uint16_t psp = pc::ProgramSegment();
  ParameterBlock block;
  block.commandTail = pc::FarAddressOf(commandTail);
  block.firstFcb = pc::MakeFar(psp, FirstFcb);
  block.secondFcb = pc::MakeFar(psp, SecondFcb);

  pc::FarPtr nameAt = pc::FarAddressOf(name.Data());
  pc::FarPtr blockAt = pc::FarAddressOf(&block);
  pc::Regs regs;
  regs.ax = 0x4B00;
  regs.ds = nameAt.segment;
  regs.dx = nameAt.offset;
  regs.es = blockAt.segment;
  regs.bx = blockAt.offset;
  pc::Interrupt(pc::DosServicesVector, regs);
  ExecResult result;
  if (regs.Carry()) {
    result.error = regs.ax;
    return result;
  }
  result.started = true;
  pc::Regs exit;
  exit.ax = 0x4D00;
  pc::Interrupt(pc::DosServicesVector, exit);
  result.exitCode = exit.AL();
  return result;
}

}  // namespace dos_test
