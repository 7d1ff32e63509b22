#include "platform/emulated/program_loader.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/emulated/memory.h"
#include "platform/emulated/profile.h"

namespace emulated {

namespace {

constexpr uint32_t ParagraphBytes = 16;

uint32_t LinearOfSegment(uint16_t segment) {
  return uint32_t(segment) * ParagraphBytes;
}

uint16_t ParagraphsFor(uint32_t bytes) {
  return uint16_t((bytes + ParagraphBytes - 1) / ParagraphBytes);
}

// Writes the MCB that describes the `paragraphs` after `mcbSegment`.
void WriteMcb(Memory& memory, uint16_t mcbSegment, uint8_t type, uint16_t owner,
              uint16_t paragraphs) {
  uint32_t at = LinearOfSegment(mcbSegment);
  for (uint32_t i = 0; i < ParagraphBytes; ++i)
    memory.SetByte(at + i, 0);
  memory.SetByte(at + McbType, type);
  memory.SetWord(at + McbOwner, owner);
  memory.SetWord(at + McbParagraphs, paragraphs);
}

// The variables as ASCIIZ strings and a final 0, then the count 0001h and the program's path:
// what DOS puts into a program's environment.
std::string EnvironmentBytes(const Profile& profile) {
  std::string bytes;
  for (const std::string& variable : profile.environment) {
    bytes += variable;
    bytes += '\0';
  }
  bytes += '\0';
  bytes += '\x01';
  bytes += '\0';
  bytes += ProgramPath;
  bytes += '\0';
  return bytes;
}

void WritePsp(Memory& memory, uint16_t programSegment) {
  uint32_t psp = LinearOfSegment(programSegment);
  memory.SetByte(psp + PspIntTwenty, 0xCD);
  memory.SetByte(psp + PspIntTwenty + 1, 0x20);
  memory.SetWord(psp + PspMemoryTop, MemoryTopSegment);
  memory.SetWord(psp + PspEnvironment, EnvironmentSegment);
  memory.SetByte(psp + PspCommandTail, 0);
  memory.SetByte(psp + PspCommandTail + 1, '\r');
}

}  // namespace

ProgramLayout LoadProgram(Memory& memory, const Profile& profile) {
  std::string environment = EnvironmentBytes(profile);
  uint16_t environmentParagraphs = ParagraphsFor(uint32_t(environment.size()));
  if (environmentParagraphs < EnvironmentMinimumParagraphs) {
    environmentParagraphs = EnvironmentMinimumParagraphs;
  }

  ProgramLayout layout;
  layout.programSegment = uint16_t(EnvironmentSegment + environmentParagraphs + 1);
  layout.imageSegment = uint16_t(layout.programSegment + PspParagraphs);
  uint16_t heapSegment = uint16_t(layout.imageSegment + ImageParagraphs);
  uint16_t heapParagraphs = ParagraphsFor(profile.heapBytes);
  uint32_t freeMcbSegment = uint32_t(heapSegment) + heapParagraphs;
  if (freeMcbSegment >= MemoryTopSegment - 1u) {
    std::fprintf(stderr, "emulated PC: a heap of %u bytes does not fit below A000h\n",
                 unsigned(profile.heapBytes));
    std::abort();
  }
  layout.heapLinear = LinearOfSegment(heapSegment);
  layout.heapBytes = uint32_t(heapParagraphs) * ParagraphBytes;

  WriteMcb(memory, FirstMcbSegment, McbMember, McbDosOwner,
           uint16_t(EnvironmentSegment - 1 - FirstMcbSegment - 1));
  WriteMcb(memory, EnvironmentSegment - 1, McbMember, layout.programSegment, environmentParagraphs);
  for (size_t i = 0; i < environment.size(); ++i) {
    memory.SetByte(LinearOfSegment(EnvironmentSegment) + uint32_t(i), uint8_t(environment[i]));
  }
  WriteMcb(memory, layout.programSegment - 1, McbMember, layout.programSegment,
           uint16_t(freeMcbSegment - layout.programSegment));
  for (uint32_t i = 0; i < sizeof ProgramMcbName; ++i) {
    memory.SetByte(LinearOfSegment(layout.programSegment - 1) + McbName + i,
                   uint8_t(ProgramMcbName[i]));
  }
  WriteMcb(memory, uint16_t(freeMcbSegment), McbLast, McbFreeOwner,
           uint16_t(MemoryTopSegment - 1 - freeMcbSegment));
  WritePsp(memory, layout.programSegment);
  return layout;
}

}  // namespace emulated
