/*
 * Lays out guest memory for the first program, going upwards: a block owned by DOS, the
 * environment, the program's block with PSP, image and heap, and a free block up to
 * MemoryTopSegment. All segments are worked out and the heap is checked before anything is
 * written. The four MCBs must then abut exactly, because McbChain finds each one from the size of
 * the one before.
 */
#include "platform/emulated/program_loader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/emulated/environment_block.h"
#include "platform/emulated/memory.h"
#include "platform/emulated/profile.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint32_t ParagraphBytes = 16;

// Rounds up to whole paragraphs: 16 bytes need 1, 17 need 2.
uint16_t ParagraphsFor(uint32_t bytes) {
  return uint16_t((bytes + ParagraphBytes - 1) / ParagraphBytes);
}

// Writes the MCB that describes the `paragraphs` after `mcbSegment`.
void WriteMcb(Memory& memory, uint16_t mcbSegment, uint8_t type, uint16_t owner,
              uint16_t paragraphs, const char (*name)[pc::McbNameBytes] = nullptr) {
  MemoryControlBlock mcb;
  mcb.type = type;
  mcb.owner = owner;
  mcb.paragraphs = paragraphs;
  if (name != nullptr) std::memcpy(mcb.name, *name, pc::McbNameBytes);
  memory.Store(pc::MakeFar(mcbSegment, 0), mcb);
}

}  // namespace

ProgramLayout LoadProgram(Memory& memory, const Profile& profile) {
  std::string environment = EnvironmentBlockBytes(profile.environment, ProgramPath);
  uint16_t environmentParagraphs = ParagraphsFor(uint32_t(environment.size()));
  if (environmentParagraphs < EnvironmentMinimumParagraphs) {
    environmentParagraphs = EnvironmentMinimumParagraphs;
  }

  ProgramLayout layout;
  // The extra paragraph holds the program's own MCB, directly behind the environment.
  layout.programSegment = uint16_t(EnvironmentSegment + environmentParagraphs + 1);
  layout.imageSegment = uint16_t(layout.programSegment + pc::PspParagraphs);
  uint16_t heapSegment = uint16_t(layout.imageSegment + ImageParagraphs);
  uint16_t heapParagraphs = ParagraphsFor(profile.heapBytes);
  // Summed in 32 bits so that a total beyond FFFFh reaches the check below instead of wrapping to
  // a low segment.
  uint32_t freeMcbSegment = uint32_t(heapSegment) + heapParagraphs;
  // Leaves room for the last MCB and at least one free paragraph after it.
  if (freeMcbSegment >= MemoryTopSegment - 1u) {
    std::fprintf(stderr, "emulated PC: a heap of %u bytes does not fit below A000h\n",
                 unsigned(profile.heapBytes));
    std::abort();
  }
  layout.heapLinear = uint32_t(heapSegment) * ParagraphBytes;
  // The heap gets the rounded size: 100 bytes asked for become 7 paragraphs, 112 bytes.
  layout.heapBytes = uint32_t(heapParagraphs) * ParagraphBytes;

  // One paragraph is taken off for this MCB and one for the environment's, so the next header
  // falls at EnvironmentSegment - 1.
  WriteMcb(memory, FirstMcbSegment, pc::McbMember, pc::McbDosOwner,
           uint16_t(EnvironmentSegment - 1 - FirstMcbSegment - 1));
  // The program owns its environment block as well, so McbChain::FreeOwnedBy releases both
  // together.
  WriteMcb(memory, EnvironmentSegment - 1, pc::McbMember, layout.programSegment,
           environmentParagraphs);
  for (size_t i = 0; i < environment.size(); ++i) {
    memory.SetByte(pc::MakeFar(EnvironmentSegment, uint16_t(i)), uint8_t(environment[i]));
  }
  // Counted from the PSP, the size covers PSP, image and heap and ends exactly at the free block's
  // MCB.
  WriteMcb(memory, uint16_t(layout.programSegment - 1), pc::McbMember, layout.programSegment,
           uint16_t(freeMcbSegment - layout.programSegment), &ProgramMcbName);
  // Header and size together end at MemoryTopSegment, and McbLast stops the walk here.
  WriteMcb(memory, uint16_t(freeMcbSegment), pc::McbLast, pc::McbFreeOwner,
           uint16_t(MemoryTopSegment - 1 - freeMcbSegment));

  ProgramSegmentPrefix psp;
  psp.memoryTop = MemoryTopSegment;
  psp.parent = layout.programSegment;  // the first program is its own parent, as a shell is
  psp.environment = EnvironmentSegment;
  memory.Store(pc::MakeFar(layout.programSegment, 0), psp);
  return layout;
}

}  // namespace emulated
