// The EMS driver: found by its device name or not at all, page counts as handles come and go,
// pages that keep what was written through the frame wherever they are mapped again, and the
// driver's error for each request that cannot be.
#include "platform/emulated/expanded_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/emulated/machine.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "tests/support/bios_calls.h"

namespace {

using test_support::Call;

emulated::Profile WithEms(uint16_t pages) {
  emulated::Profile profile;
  profile.expandedMemoryPages = pages;
  return profile;
}

pc::Regs Ems(pc::Regs regs) {
  return Call(pc::ExpandedMemoryVector, regs);
}

uint16_t Allocate(uint16_t pages) {
  pc::Regs regs = Ems({.ax = 0x4300, .bx = pages});
  EXPECT_EQ(regs.AH(), 0);
  return regs.dx;
}

uint8_t Map(uint8_t physical, uint16_t logical, uint16_t handle) {
  return Ems({.ax = uint16_t(0x4400 | physical), .bx = logical, .dx = handle}).AH();
}

pc::FarPtr PhysicalPage(uint8_t page) {
  return pc::MakeFar(emulated::EmsFrameSegment, uint16_t(page * pc::EmsPageBytes));
}

std::string NameAtVectorSegment(const emulated::Machine& pc) {
  uint16_t segment = pc.memory().Vector(pc::ExpandedMemoryVector).segment;
  std::string name;
  for (uint16_t i = 0; i < pc::EmmDeviceNameBytes; ++i)
    name += char(pc.memory().Byte(pc::MakeFar(segment, uint16_t(pc::EmmDeviceNameOffset + i))));
  return name;
}

TEST(ExpandedMemory, IsFoundByItsDeviceNameOnlyWhenThere) {
  emulated::Machine without{WithEms(0)};
  EXPECT_NE(NameAtVectorSegment(without), "EMMXXXX0");
  EXPECT_EQ(without.expandedMemory(), nullptr);
  pc::Regs regs = Ems({.ax = 0x4000, .bx = 0x1111});  // the vector's IRET: nothing changes
  EXPECT_EQ(regs.ax, 0x4000);
  EXPECT_EQ(regs.bx, 0x1111);
}

TEST(ExpandedMemory, AnswersItsStatusFrameCountsAndVersion) {
  emulated::Machine pc{WithEms(64)};
  EXPECT_EQ(NameAtVectorSegment(pc), "EMMXXXX0");
  EXPECT_EQ(Ems({.ax = 0x4000}).AH(), 0);
  pc::Regs frame = Ems({.ax = 0x4100});
  EXPECT_EQ(frame.AH(), 0);
  EXPECT_EQ(frame.bx, 0xE000);
  pc::Regs version = Ems({.ax = 0x4600});
  EXPECT_EQ(version.ax, 0x0040);

  uint16_t first = Allocate(10);
  uint16_t second = Allocate(54);
  EXPECT_NE(first, 0);  // handle 0 is the system's
  EXPECT_NE(first, second);
  pc::Regs counts = Ems({.ax = 0x4200});
  EXPECT_EQ(counts.bx, 0);
  EXPECT_EQ(counts.dx, 64);
  EXPECT_EQ(Ems({.ax = 0x4500, .dx = first}).AH(), 0);
  EXPECT_EQ(Ems({.ax = 0x4200}).bx, 10);
  EXPECT_EQ(Allocate(10), first);  // the handle is free again
}

TEST(ExpandedMemory, WhatIsWrittenThroughTheFrameBelongsToTheLogicalPage) {
  emulated::Machine pc{WithEms(16)};
  uint16_t handle = Allocate(3);
  uint16_t other = Allocate(1);
  for (uint16_t logical = 0; logical < 3; ++logical) {
    ASSERT_EQ(Map(0, logical, handle), 0);
    pc::PokeByte(PhysicalPage(0), uint8_t('A' + logical));
    pc::PokeByte(PhysicalPage(0) + uint16_t(pc::EmsPageBytes - 1), uint8_t('a' + logical));
  }
  ASSERT_EQ(Map(3, 0, other), 0);
  pc::PokeByte(PhysicalPage(3), 'X');
  // Each page again, at another physical page, with its own bytes; the other handle's stays.
  for (uint16_t logical : {1, 0, 2}) {
    uint8_t physical = uint8_t(1 + logical % 2);
    ASSERT_EQ(Map(0, 0xFFFF, handle), 0);  // out of the frame, so it may come in elsewhere
    ASSERT_EQ(Map(physical, logical, handle), 0);
    EXPECT_EQ(pc.memory().Byte(PhysicalPage(physical)), 'A' + logical);
    EXPECT_EQ(pc.memory().Byte(PhysicalPage(physical) + uint16_t(pc::EmsPageBytes - 1)),
              'a' + logical);
    EXPECT_EQ(pc.memory().Byte(PhysicalPage(3)), 'X');
  }
  // A page mapped shows in the frame for a test too, and one that is not in its own bytes.
  EXPECT_EQ(pc.expandedMemory()->Page(handle, 2).data(), pc.memory().At(0xE4000));
  EXPECT_EQ(pc.expandedMemory()->Page(handle, 1)[0], 'B');
  EXPECT_TRUE(pc.expandedMemory()->Page(handle, 3).empty());
  // Freed, its pages leave the frame: what comes in next is the new page's.
  EXPECT_EQ(Ems({.ax = 0x4500, .dx = handle}).AH(), 0);
  uint16_t again = Allocate(1);
  ASSERT_EQ(Map(1, 0, again), 0);
  EXPECT_EQ(pc.memory().Byte(PhysicalPage(1)), 0);
}

TEST(ExpandedMemory, ARequestThatCannotBeAnswersItsError) {
  emulated::Machine pc{WithEms(8)};
  uint16_t handle = Allocate(4);
  struct {
    const char* name;
    pc::Regs in;
    uint8_t error;
  } const cases[] = {
      {"no pages", {.ax = 0x4300, .bx = 0}, 0x89},
      {"more pages than there are", {.ax = 0x4300, .bx = 9}, 0x87},
      {"more pages than are free", {.ax = 0x4300, .bx = 5}, 0x88},
      {"map of a handle that is none", {.ax = 0x4400, .bx = 0, .dx = 0x7777}, 0x83},
      {"map of a handle freed", {.ax = 0x4400, .bx = 0, .dx = uint16_t(handle + 1)}, 0x83},
      {"map of a page the handle lacks", {.ax = 0x4400, .bx = 4, .dx = handle}, 0x8A},
      {"map at physical page 4", {.ax = 0x4404, .bx = 0, .dx = handle}, 0x8B},
      {"free of a handle that is none", {.ax = 0x4500, .dx = 0x7777}, 0x83},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ems(c.in).AH(), c.error);
    EXPECT_EQ(Ems({.ax = 0x4200}).bx, 4);
  }
  // Handle 0 is the system's: freeing it keeps it.
  EXPECT_EQ(Ems({.ax = 0x4500, .dx = 0}).AH(), 0);
  EXPECT_EQ(Ems({.ax = 0x4500, .dx = 0}).AH(), 0);
}

TEST(ExpandedMemory, HandlesRunOutAt255) {
  emulated::Machine pc{WithEms(1024)};
  for (int i = 1; i < emulated::EmsHandleCount; ++i)
    Allocate(1);
  EXPECT_EQ(Ems({.ax = 0x4300, .bx = 1}).AH(), 0x85);
}

// Two physical pages showing one logical page would have to stay one page: not emulated.
TEST(ExpandedMemory, AMappingOfAPageAtTwoPlacesIsNotEmulated) {
  emulated::Machine pc{WithEms(8)};
  uint16_t handle = Allocate(1);
  ASSERT_EQ(Map(0, 0, handle), 0);
  EXPECT_EQ(Map(0, 0, handle), 0);  // the same place again is no second one
  EXPECT_THROW(Map(1, 0, handle), emulated::UnemulatedCall);
}

}  // namespace
