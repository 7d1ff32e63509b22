// The memory that the program finds at start: the chain of memory control blocks up to A000h,
// its segment prefix, its environment, and the heap at the end of its block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/program_loader.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "tests/platform/emulated/guest_memory.h"

namespace {

using test_platform::Block;
using test_platform::BytesAt;
using test_platform::McbChain;

// Builds machines with a chosen environment and heap size, then checks that the memory laid out
// from them fits together. The same layout is read in several ways, through the chain of control
// blocks, the fields of the segment prefix and the pc:: functions a program calls, and these must
// agree on where each block starts and ends.
emulated::Profile WithMemory(std::vector<std::string> environment, uint32_t heapBytes) {
  emulated::Profile profile;
  profile.environment = std::move(environment);
  profile.heapBytes = heapBytes;
  return profile;
}

TEST(ProgramMemory, TheChainRunsFromDosThroughTheProgramToTheTop) {
  std::vector<std::string> many(40, "VARIABLE=SOME LONGER VALUE");
  // The sizes move the blocks about: 40 strings of 27 bytes with their zeros take 1080 bytes, and
  // an empty list takes the least. The heap of 100001 bytes is no whole number of paragraphs and
  // has to be rounded up.
  for (const emulated::Profile& profile :
       {emulated::Profile{}, WithMemory(many, 40960), WithMemory({}, 100001)}) {
    emulated::Machine pc{profile};
    uint16_t psp = pc.ProgramSegment();
    std::vector<Block> chain = McbChain(pc);
    // Stops the test here if the count is wrong, as the lines below index the chain up to 3.
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0].owner, pc::McbDosOwner);
    EXPECT_EQ(chain[1].owner, psp);  // the environment
    // A control block takes one paragraph, and the memory it describes starts in the next, hence
    // the + 1 here and below.
    EXPECT_EQ(chain[1].mcb + 1, pc.memory().Word(psp * 16u + pc::PspEnvironment));
    EXPECT_EQ(chain[2].mcb + 1, psp);
    EXPECT_EQ(chain[2].owner, psp);
    EXPECT_EQ(chain[3].type, pc::McbLast);
    EXPECT_EQ(chain[3].owner, pc::McbFreeOwner);
    EXPECT_EQ(chain[3].mcb + chain[3].paragraphs + 1, emulated::MemoryTopSegment);
    std::string name = BytesAt(pc, pc::MakeFar(chain[2].mcb, 0), 16).substr(pc::McbName, 8);
    EXPECT_EQ(name, "KELVORIN");

    // The heap is the last part of the program's block and ends where it ends.
    pc::MemoryRegion heap = pc::HeapMemory();
    uint32_t heapLinear = uint32_t(pc.memory().LinearOf(heap.begin));
    uint32_t heapBytes = uint32_t(heap.end - heap.begin);
    EXPECT_EQ(heapLinear % 16, 0u);
    EXPECT_GE(heapBytes, profile.heapBytes);
    // Rounded up by less than a paragraph: 100001 bytes become 6251 paragraphs, or 100016 bytes,
    // while 40960 stays as it is.
    EXPECT_LT(heapBytes, profile.heapBytes + 16);
    EXPECT_EQ(heapLinear + heapBytes, (psp + chain[2].paragraphs) * 16u);
    EXPECT_GE(heapLinear, pc.ImageSegment() * 16u + emulated::ImageParagraphs * 16u);
    EXPECT_EQ(pc.ImageSegment(), psp + pc::PspParagraphs);
  }
}

TEST(ProgramMemory, TheSegmentPrefixAndTheEnvironment) {
  emulated::Machine pc{WithMemory({"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS"}, 40960)};
  uint32_t psp = pc::ProgramSegment() * 16u;
  EXPECT_EQ(pc.memory().Word(psp), 0x20CD);  // INT 20h
  EXPECT_EQ(pc.memory().Word(psp + pc::PspMemoryTop), emulated::MemoryTopSegment);
  EXPECT_EQ(pc.memory().Byte(psp + pc::PspCommandTail), 0);
  EXPECT_EQ(pc.memory().Byte(psp + pc::PspCommandTail + 1), '\r');

  uint16_t environment = pc.memory().Word(psp + pc::PspEnvironment);
  // The length is given because the text holds zeros, at the first of which a plain C string would
  // end. Each variable ends in a zero and one more ends the list; then come the word 1 and the
  // program's path.
  std::string expected("COMSPEC=C:\\COMMAND.COM\0PATH=C:\\DOS\0\0\x01\0C:\\KELVORIN.EXE\0", 54);
  EXPECT_EQ(BytesAt(pc, pc::MakeFar(environment, 0), expected.size()), expected);
}

}  // namespace
