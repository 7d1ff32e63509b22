// INT 21h 48h, 49h and 4Ah on the chain of memory control blocks that the program starts with:
// its block shrunk and grown again, grows refused with the largest size possible, first-fit
// allocation, and the answers for a block that is none and a chain that is damaged.
#include <gtest/gtest.h>

#include "platform/emulated/machine.h"
#include "platform/pc_facts.h"
#include "tests/platform/emulated/guest_memory.h"
#include "tests/support/bios_calls.h"

namespace {

using test_platform::Block;
using test_platform::McbChain;
using test_support::Call;

constexpr size_t ProgramBlock = 2;  // DOS, the environment, the program, the free rest

pc::Regs Resize(uint16_t segment, uint16_t paragraphs) {
  return Call(pc::DosServicesVector, {.ax = 0x4A00, .bx = paragraphs, .es = segment});
}
pc::Regs Allocate(uint16_t paragraphs) {
  return Call(pc::DosServicesVector, {.ax = 0x4800, .bx = paragraphs});
}
pc::Regs Free(uint16_t segment) {
  return Call(pc::DosServicesVector, {.ax = 0x4900, .es = segment});
}

TEST(DosMemory, AShrunkBlockGivesTheRestToTheFreeBlockAfterItAndGrowsBack) {
  emulated::Machine pc;
  uint16_t psp = pc.ProgramSegment();
  const std::vector<Block> start = McbChain(pc);
  uint16_t size = start[ProgramBlock].paragraphs;
  for (uint16_t keep : {size, uint16_t(size - 1), uint16_t(0x20), uint16_t(0)}) {
    SCOPED_TRACE(keep);
    EXPECT_FALSE(Resize(psp, keep).Carry());
    std::vector<Block> chain = McbChain(pc);
    // One free block from the program's new end to the top: what was given back has merged.
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[ProgramBlock].paragraphs, keep);
    EXPECT_EQ(chain[ProgramBlock].owner, psp);
    EXPECT_EQ(chain[3].mcb, psp + keep);
    EXPECT_EQ(chain[3].owner, pc::McbFreeOwner);
    EXPECT_EQ(chain[3].type, pc::McbLast);
    EXPECT_EQ(chain[3].mcb + chain[3].paragraphs + 1, emulated::MemoryTopSegment);

    EXPECT_FALSE(Resize(psp, size).Carry());
    EXPECT_EQ(McbChain(pc), start);
  }
}

TEST(DosMemory, AGrowIntoABlockInUseIsRefusedWithTheLargestSizePossible) {
  emulated::Machine pc;
  uint16_t psp = pc.ProgramSegment();
  uint16_t size = McbChain(pc)[ProgramBlock].paragraphs;

  // A block allocated right after the shrunk program's: nothing to grow into.
  ASSERT_FALSE(Resize(psp, 0x100).Carry());
  pc::Regs allocated = Allocate(0x10);
  ASSERT_FALSE(allocated.Carry());
  EXPECT_EQ(allocated.ax, psp + 0x101);
  pc::Regs refused = Resize(psp, size);
  EXPECT_TRUE(refused.Carry());
  EXPECT_EQ(refused.ax, 8);
  EXPECT_EQ(refused.bx, 0x100);

  // With a free gap before that block, the largest size takes in the gap and its MCB, and the
  // block is left that large, as DOS leaves it.
  ASSERT_FALSE(Resize(psp, 0x80).Carry());
  refused = Resize(psp, size);
  EXPECT_TRUE(refused.Carry());
  EXPECT_EQ(refused.ax, 8);
  EXPECT_EQ(refused.bx, 0x100);
  std::vector<Block> chain = McbChain(pc);
  EXPECT_EQ(chain[ProgramBlock].paragraphs, 0x100);
  EXPECT_EQ(chain[ProgramBlock + 1].mcb + 1, allocated.ax);
  EXPECT_EQ(chain[ProgramBlock + 1].paragraphs, 0x10);
}

TEST(DosMemory, AGrowPastTheTopOfMemoryAnswersAllThereIs) {
  emulated::Machine pc;
  uint16_t psp = pc.ProgramSegment();
  pc::Regs refused = Resize(psp, 0xFFFF);
  EXPECT_TRUE(refused.Carry());
  EXPECT_EQ(refused.ax, 8);
  EXPECT_EQ(refused.bx, emulated::MemoryTopSegment - psp);
  std::vector<Block> chain = McbChain(pc);
  ASSERT_EQ(chain.size(), 3u);
  EXPECT_EQ(chain[ProgramBlock].type, pc::McbLast);
  EXPECT_FALSE(Resize(psp, refused.bx).Carry());
}

TEST(DosMemory, AllocationTakesTheFirstFreeBlockLargeEnough) {
  emulated::Machine pc;
  uint16_t psp = pc.ProgramSegment();
  uint16_t first = Allocate(0x100).ax;
  uint16_t second = Allocate(0x100).ax;
  EXPECT_EQ(second, first + 0x101);
  EXPECT_EQ(McbChain(pc)[ProgramBlock + 1].owner, psp);  // the current process owns it

  EXPECT_FALSE(Free(first).Carry());
  EXPECT_EQ(Allocate(0x80).ax, first);           // into the hole
  EXPECT_EQ(Allocate(0x80).ax, second + 0x101);  // the rest of the hole is too small

  pc::Regs tooLarge = Allocate(0xFFFF);
  EXPECT_TRUE(tooLarge.Carry());
  EXPECT_EQ(tooLarge.ax, 8);
  EXPECT_EQ(tooLarge.bx, McbChain(pc).back().paragraphs);
  EXPECT_EQ(Allocate(tooLarge.bx).ax, McbChain(pc).back().mcb + 1);
}

TEST(DosMemory, ABlockThatIsNoneAndADamagedChainAreRefused) {
  struct {
    const char* name;
    bool damaged;
    uint16_t ax;
    bool atProgram;  // ES the program's block, else a segment inside it
    uint16_t error;
  } const cases[] = {
      {"resize inside a block", false, 0x4A00, false, 9},
      {"free inside a block", false, 0x4900, false, 9},
      {"resize, chain damaged", true, 0x4A00, true, 7},
      {"free, chain damaged", true, 0x4900, true, 7},
      {"allocate, chain damaged", true, 0x4800, true, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    emulated::Machine pc;
    uint16_t psp = pc.ProgramSegment();
    // The environment's MCB loses its mark: the walk cannot get past it.
    if (c.damaged) pc.memory().SetByte((emulated::EnvironmentSegment - 1) * 16u, 'X');
    const std::vector<Block> before = McbChain(pc);
    uint16_t es = c.atProgram ? psp : uint16_t(psp + 1);
    pc::Regs regs = Call(pc::DosServicesVector, {.ax = c.ax, .bx = 0x10, .es = es});
    EXPECT_TRUE(regs.Carry());
    EXPECT_EQ(regs.ax, c.error);
    EXPECT_EQ(regs.bx, 0x10);
    EXPECT_EQ(McbChain(pc), before);
  }
}

}  // namespace
