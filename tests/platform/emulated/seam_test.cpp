// platform/pc.h bound to the emulated PC: far reads and writes, block copies that wrap inside
// their segment and may overlap, and the far address of the program's own objects.
#include "platform/pc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>

#include "platform/emulated/machine.h"

namespace {

TEST(Seam, FarWordsAreLittleEndianAndAnySegmentReachesTheSameByte) {
  emulated::Machine pc;
  pc::PokeWord(pc::MakeFar(0x0040, 0x00F0), 0xBEEF);
  EXPECT_EQ(pc.memory().Byte(0x4F0), 0xEF);
  EXPECT_EQ(pc.memory().Byte(0x4F1), 0xBE);
  EXPECT_EQ(pc::PeekWord(pc::MakeFar(0x0000, 0x04F0)), 0xBEEF);
  EXPECT_EQ(pc::PeekByte(pc::MakeFar(0x004F, 0x0001)), 0xBE);
  // Past 1 MB the address wraps to the bottom, as with the A20 line off.
  pc::PokeByte(pc::MakeFar(0xFFFF, 0x0010), 0x5A);
  EXPECT_EQ(pc.memory().Byte(0), 0x5A);
}

TEST(Seam, BlockCopiesWrapInsideTheirSegment) {
  emulated::Machine pc;
  const uint8_t bytes[4] = {1, 2, 3, 4};
  pc::CopyToFar(bytes, pc::MakeFar(0x5000, 0xFFFE), 4);
  EXPECT_EQ(pc.memory().Byte(0x5FFFE), 1);
  EXPECT_EQ(pc.memory().Byte(0x5FFFF), 2);
  EXPECT_EQ(pc.memory().Byte(0x50000), 3);
  EXPECT_EQ(pc.memory().Byte(0x50001), 4);
  EXPECT_EQ(pc.memory().Byte(0x60000), 0);

  uint8_t back[4] = {};
  pc::CopyFromFar(pc::MakeFar(0x5000, 0xFFFE), back, 4);
  EXPECT_EQ(std::memcmp(back, bytes, 4), 0);

  pc::CopyFarToFar(pc::MakeFar(0x5000, 0xFFFE), pc::MakeFar(0x7000, 0xFFFF), 4);
  EXPECT_EQ(pc.memory().Byte(0x7FFFF), 1);
  EXPECT_EQ(pc.memory().Byte(0x70000), 2);
  EXPECT_EQ(pc.memory().Byte(0x70002), 4);
}

TEST(Seam, OverlappingFarCopiesMoveAsAWhole) {
  struct {
    uint16_t from, to;
    const char* result;
  } const cases[] = {
      {0, 2, "ABABCDEFGH"},  // up: copied from the end
      {2, 0, "CDEFGHIJIJ"},  // down: from the start
      {3, 3, "ABCDEFGHIJ"},
  };
  for (const auto& c : cases) {
    emulated::Machine pc;
    pc::FarPtr base = pc::MakeFar(0x6000, 0);
    pc::CopyToFar("ABCDEFGHIJ", base, 10);
    pc::CopyFarToFar(base + c.from, base + c.to, 8);
    char out[11] = {};
    pc::CopyFromFar(base, out, 10);
    EXPECT_STREQ(out, c.result) << c.from << " to " << c.to;
  }
}

TEST(Seam, TheFarAddressOfAnObjectInTheHeapIsWhereItLiesInThePc) {
  emulated::Machine pc;
  // A place in the heap's memory off a paragraph boundary, so that the offset part is not 0.
  auto* value = new (pc::HeapMemory().begin + 0x124) uint16_t(0x1234);
  pc::FarPtr far = pc::FarAddressOf(value);
  EXPECT_LT(far.offset, 16);  // normalised: the segment carries the paragraphs
  EXPECT_EQ(int64_t(pc::Linear(far)), pc.memory().LinearOf(value));
  EXPECT_EQ(pc::PeekWord(far), 0x1234);
  pc::PokeWord(far, 0x5678);
  EXPECT_EQ(*value, 0x5678);
}

}  // namespace
