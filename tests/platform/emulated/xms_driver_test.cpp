// The XMS driver: found through INT 2Fh or not at all, its entry called far, free memory as
// blocks come and go, handles running out, and moves between conventional memory and blocks with
// the driver's error for each move that cannot be.
#include "platform/emulated/xms_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "platform/emulated/machine.h"
#include "platform/emulated/rom.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "tests/support/bios_calls.h"

namespace {

using test_support::Call;

constexpr uint16_t MoveOffset = 0x0000;  // in the image area, as the program keeps it
constexpr uint16_t DataOffset = 0x0100;

emulated::Profile WithXms(uint16_t kilobytes) {
  emulated::Profile profile;
  profile.extendedMemoryKb = kilobytes;
  return profile;
}

pc::FarPtr Entry() {
  pc::Regs entry = Call(pc::MultiplexVector, {.ax = pc::XmsEntryQuery});
  return pc::MakeFar(entry.es, entry.bx);
}

pc::Regs Xms(pc::Regs regs) {
  pc::FarCall(Entry(), regs);
  return regs;
}

// The error in BL of a call that failed (AX 0), 0 for one that succeeded (AX 1).
uint8_t ErrorOf(const pc::Regs& regs) {
  return regs.ax == 1 ? 0 : regs.BL();
}

uint16_t Allocate(uint16_t kilobytes) {
  pc::Regs regs = Xms({.ax = 0x0900, .dx = kilobytes});
  EXPECT_EQ(regs.ax, 1);
  return regs.dx;
}

// The offset of a move's end in conventional memory: the segment in the high word.
uint32_t Conventional(pc::FarPtr at) {
  return uint32_t(at.segment) << 16 | at.offset;
}

uint8_t Move(const emulated::Machine& pc, uint32_t length, uint16_t sourceHandle,
             uint32_t sourceOffset, uint16_t destinationHandle, uint32_t destinationOffset) {
  pc::FarPtr move = pc::MakeFar(pc.ImageSegment(), MoveOffset);
  pc::PokeWord(move + pc::XmsMoveLength, uint16_t(length));
  pc::PokeWord(move + uint16_t(pc::XmsMoveLength + 2), uint16_t(length >> 16));
  pc::PokeWord(move + pc::XmsMoveSourceHandle, sourceHandle);
  pc::PokeWord(move + pc::XmsMoveSourceOffset, uint16_t(sourceOffset));
  pc::PokeWord(move + uint16_t(pc::XmsMoveSourceOffset + 2), uint16_t(sourceOffset >> 16));
  pc::PokeWord(move + pc::XmsMoveDestinationHandle, destinationHandle);
  pc::PokeWord(move + pc::XmsMoveDestinationOffset, uint16_t(destinationOffset));
  pc::PokeWord(move + uint16_t(pc::XmsMoveDestinationOffset + 2),
               uint16_t(destinationOffset >> 16));
  return ErrorOf(Xms({.ax = 0x0B00, .si = move.offset, .ds = move.segment}));
}

std::string BytesAt(const emulated::Machine& pc, pc::FarPtr at, uint16_t bytes) {
  std::string text;
  for (uint16_t i = 0; i < bytes; ++i)
    text += char(pc.memory().Byte(at + i));
  return text;
}

void PokeText(pc::FarPtr at, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i)
    pc::PokeByte(at + uint16_t(i), uint8_t(text[i]));
}

TEST(XmsDriver, IsFoundThroughTheMultiplexInterruptOnlyWhenThere) {
  for (uint16_t kilobytes : {uint16_t(0), uint16_t(1024)}) {
    SCOPED_TRACE(kilobytes);
    emulated::Machine pc{WithXms(kilobytes)};
    pc::Regs check = Call(pc::MultiplexVector, {.ax = pc::XmsInstallationCheck, .bx = 0x1111});
    pc::Regs entry = Call(pc::MultiplexVector, {.ax = pc::XmsEntryQuery, .bx = 0x1111});
    if (kilobytes == 0) {
      // DOS's own handler answers a number no program claims with the registers as they came.
      EXPECT_EQ(check.ax, pc::XmsInstallationCheck);
      EXPECT_EQ(entry.bx, 0x1111);
      EXPECT_EQ(entry.es, 0);
      EXPECT_EQ(pc.xms(), nullptr);
      continue;
    }
    EXPECT_EQ(check.AL(), pc::XmsInstalled);
    EXPECT_EQ(pc::MakeFar(entry.es, entry.bx), emulated::XmsEntryAddress);
    pc::Regs version = Xms({.ax = 0x0000, .dx = 0xFFFF});
    EXPECT_EQ(version.ax, 0x0300);
    EXPECT_EQ(version.dx, 0);  // no HMA
  }
}

TEST(XmsDriver, FreeMemoryFollowsTheBlocksAllocatedAndFreed) {
  emulated::Machine pc{WithXms(1000)};
  pc::Regs free = Xms({.ax = 0x0800, .bx = 0xFFFF});
  EXPECT_EQ(free.ax, 1000);
  EXPECT_EQ(free.dx, 1000);
  EXPECT_EQ(free.BL(), 0);

  uint16_t first = Allocate(600);
  uint16_t empty = Allocate(0);  // a handle without memory, as XMS allows
  EXPECT_NE(first, 0);
  EXPECT_NE(empty, 0);
  EXPECT_NE(first, empty);
  EXPECT_EQ(pc.xms()->Block(first).size(), 600u * 1024);
  EXPECT_EQ(Xms({.ax = 0x0800}).dx, 400);
  EXPECT_EQ(ErrorOf(Xms({.ax = 0x0900, .dx = 401})), 0xA0);
  uint16_t rest = Allocate(400);
  pc::Regs none = Xms({.ax = 0x0800});
  EXPECT_EQ(none.ax, 0);
  EXPECT_EQ(none.dx, 0);
  EXPECT_EQ(none.BL(), 0xA0);

  EXPECT_EQ(ErrorOf(Xms({.ax = 0x0A00, .dx = first})), 0);
  EXPECT_EQ(ErrorOf(Xms({.ax = 0x0A00, .dx = first})), 0xA2);  // freed already
  EXPECT_EQ(ErrorOf(Xms({.ax = 0x0A00, .dx = 0})), 0xA2);
  EXPECT_EQ(ErrorOf(Xms({.ax = 0x0A00, .dx = 0x7777})), 0xA2);
  EXPECT_TRUE(pc.xms()->Block(first).empty());
  EXPECT_EQ(Xms({.ax = 0x0800}).dx, 600);
  EXPECT_EQ(ErrorOf(Xms({.ax = 0x0A00, .dx = rest})), 0);
  EXPECT_EQ(ErrorOf(Xms({.ax = 0x0A00, .dx = empty})), 0);
  EXPECT_EQ(Xms({.ax = 0x0800}).dx, 1000);
}

TEST(XmsDriver, HandlesRunOutAtThirtyTwo) {
  emulated::Machine pc{WithXms(64)};
  for (uint16_t i = 0; i < emulated::XmsHandleCount; ++i)
    Allocate(1);
  EXPECT_EQ(ErrorOf(Xms({.ax = 0x0900, .dx = 1})), 0xA1);
  EXPECT_EQ(ErrorOf(Xms({.ax = 0x0900, .dx = 33})), 0xA0);  // memory is looked at first
}

TEST(XmsDriver, AMoveGoesOutToABlockWithinItAndBack) {
  emulated::Machine pc{WithXms(256)};
  uint16_t handle = Allocate(128);
  pc::FarPtr data = pc::MakeFar(pc.ImageSegment(), DataOffset);
  std::string bytes;
  for (int i = 0; i < 256; ++i)
    bytes += char(i * 5 + 1);
  PokeText(data, bytes);

  EXPECT_EQ(Move(pc, 256, 0, Conventional(data), handle, 0x10000), 0);
  std::span<uint8_t> block = pc.xms()->Block(handle);
  EXPECT_EQ(std::string(block.begin() + 0x10000, block.begin() + 0x10100), bytes);
  // Within the block, overlapping, as memmove copies.
  EXPECT_EQ(Move(pc, 256, handle, 0x10000, handle, 0x10002), 0);
  EXPECT_EQ(std::string(block.begin() + 0x10002, block.begin() + 0x10102), bytes);
  // A byte spoilt in the block comes back spoilt: what a checksum of the image must catch.
  block[0x10002] ^= 0xFF;
  pc::FarPtr back = data + 0x400;
  EXPECT_EQ(Move(pc, 256, handle, 0x10002, 0, Conventional(back)), 0);
  std::string expected = bytes;
  expected[0] = char(expected[0] ^ 0xFF);
  EXPECT_EQ(BytesAt(pc, back, 256), expected);
  // Conventional memory to conventional memory, through any segment:offset of it.
  pc::FarPtr elsewhere = pc::MakeFar(uint16_t(pc.ImageSegment() + 0x80), 0);
  EXPECT_EQ(Move(pc, 16, 0, Conventional(pc::MakeFar(data.segment - 1, data.offset + 16)), 0,
                 Conventional(elsewhere)),
            0);
  EXPECT_EQ(BytesAt(pc, elsewhere, 16), bytes.substr(0, 16));
}

TEST(XmsDriver, AMoveThatCannotBeAnswersItsErrorAndMovesNothing) {
  emulated::Machine pc{WithXms(64)};
  uint16_t handle = Allocate(4);  // 4096 bytes
  pc::FarPtr data = pc::MakeFar(pc.ImageSegment(), DataOffset);
  uint32_t conventional = Conventional(data);
  struct {
    const char* name;
    uint32_t length;
    uint16_t sourceHandle;
    uint32_t sourceOffset;
    uint16_t destinationHandle;
    uint32_t destinationOffset;
    uint8_t error;
  } const cases[] = {
      {"odd length", 3, 0, conventional, handle, 0, 0xA7},
      {"source handle none", 2, 0x7777, 0, handle, 0, 0xA3},
      {"source handle freed", 2, uint16_t(handle + 1), 0, handle, 0, 0xA3},
      {"destination handle none", 2, 0, conventional, 0x7777, 0, 0xA5},
      {"source offset past the block", 2, handle, 4098, 0, conventional, 0xA4},
      {"destination offset past the block", 2, 0, conventional, handle, 4098, 0xA6},
      {"running past the block's end", 0x100, 0, conventional, handle, 4096 - 0x80, 0xA7},
      {"longer than the block", 4098, handle, 0, 0, conventional, 0xA7},
      {"conventional memory past 1 MB", 2, 0, 0xFFFF0020, handle, 0, 0xA4},
      {"running past 1 MB", 0x20, handle, 0, 0, 0xFFFF0000, 0xA7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    pc::PokeByte(data, 0x5A);
    std::span<uint8_t> block = pc.xms()->Block(handle);
    std::fill(block.begin(), block.end(), 0xA5);
    EXPECT_EQ(Move(pc, c.length, c.sourceHandle, c.sourceOffset, c.destinationHandle,
                   c.destinationOffset),
              c.error);
    EXPECT_EQ(pc.memory().Byte(data), 0x5A);
    EXPECT_EQ(std::count(block.begin(), block.end(), 0xA5), 4096);
  }
  // Up to the very end is no error, and nothing at all is none either.
  EXPECT_EQ(Move(pc, 0x80, 0, conventional, handle, 4096 - 0x80), 0);
  EXPECT_EQ(Move(pc, 0, 0, conventional, handle, 4096), 0);
}

}  // namespace
