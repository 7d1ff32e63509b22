// INT 16h and the keyboard buffer of the BIOS data area: keys put in, looked at and taken, the
// feeder asked when the buffer runs dry, the shift flags and Ctrl+Break.
#include <gtest/gtest.h>

#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/pc_facts.h"
#include "tests/support/bios_calls.h"

namespace {

using test_support::Call;

bool NoKeyWaits(const pc::Regs& regs) {
  return (regs.flags & pc::ZeroFlag) != 0;
}

struct FunctionPair {
  uint16_t read;  // wait for a key and take it
  uint16_t peek;  // look at the next key
};

class KeyboardBios : public testing::TestWithParam<FunctionPair> {};

TEST_P(KeyboardBios, PeekShowsTheNextKeyAndReadTakesThemInOrder) {
  emulated::Machine pc;
  EXPECT_TRUE(NoKeyWaits(Call(pc::KeyboardBiosVector, {.ax = GetParam().peek})));
  // The zero flag is cleared as well as set, whatever it was on entry.
  pc.keyboard().Push('a', 0x1E);
  pc.keyboard().Push(0x00, 0x44);  // F10
  pc::Regs peek = Call(pc::KeyboardBiosVector, {.ax = GetParam().peek, .flags = pc::ZeroFlag});
  EXPECT_FALSE(NoKeyWaits(peek));
  EXPECT_EQ(peek.ax, 0x1E61);
  EXPECT_EQ(Call(pc::KeyboardBiosVector, {.ax = GetParam().peek}).ax, 0x1E61);  // still there

  EXPECT_EQ(Call(pc::KeyboardBiosVector, {.ax = GetParam().read}).ax, 0x1E61);
  EXPECT_EQ(Call(pc::KeyboardBiosVector, {.ax = GetParam().peek}).ax, 0x4400);
  EXPECT_EQ(Call(pc::KeyboardBiosVector, {.ax = GetParam().read}).ax, 0x4400);
  pc::Regs empty = Call(pc::KeyboardBiosVector, {.ax = GetParam().peek});
  EXPECT_TRUE(NoKeyWaits(empty));
  EXPECT_EQ(empty.ax, GetParam().peek);
  EXPECT_TRUE(pc.keyboard().IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(PcAndEnhanced, KeyboardBios,
                         testing::Values(FunctionPair{0x0000, 0x0100},
                                         FunctionPair{0x1000, 0x1100}));

TEST(KeyboardBuffer, HoldsFifteenKeysAndWrapsAround) {
  emulated::Machine pc;
  for (uint8_t key = 1; key <= 15; ++key)
    EXPECT_TRUE(pc.keyboard().Push(key, key));
  EXPECT_FALSE(pc.keyboard().Push(16, 16));
  EXPECT_EQ(Call(pc::KeyboardBiosVector, {.ax = 0x0000}).ax, 0x0101);
  EXPECT_TRUE(pc.keyboard().Push(16, 16));

  // Three rounds of the ring: every key comes out once, in order.
  uint8_t next = 2;
  for (uint8_t key = 17; key <= 60; ++key) {
    EXPECT_EQ(Call(pc::KeyboardBiosVector, {.ax = 0x0000}).AL(), next++);
    EXPECT_TRUE(pc.keyboard().Push(key, 0));
  }
  while (!pc.keyboard().IsEmpty())
    EXPECT_EQ(Call(pc::KeyboardBiosVector, {.ax = 0x0000}).AL(), next++);
  EXPECT_EQ(next, 61);

  // The pointers stay inside the buffer, as offsets from 0040:0000.
  uint16_t head = pc.memory().BiosWord(pc::BiosKeyBufferHead);
  EXPECT_GE(head, pc::BiosKeyBuffer);
  EXPECT_LT(head, pc::BiosKeyBufferEnd);
  EXPECT_EQ(head, pc.memory().BiosWord(pc::BiosKeyBufferTail));
}

TEST(KeyboardBuffer, FlushEmptiesIt) {
  emulated::Machine pc;
  pc.keyboard().Push('x', 0x2D);
  pc.keyboard().Flush();
  EXPECT_TRUE(pc.keyboard().IsEmpty());
  EXPECT_TRUE(NoKeyWaits(Call(pc::KeyboardBiosVector, {.ax = 0x0100})));
}

TEST(KeyboardFeeder, IsAskedWhenTheProgramWaitsOrPollsAnEmptyBuffer) {
  emulated::Machine pc;
  int asked = 0;
  pc.keyboard().SetFeeder([&] {
    ++asked;
    if (asked == 2) return pc.keyboard().Push('q', 0x10);
    return asked < 4;  // the first time it gives nothing: the read asks again
  });
  emulated::RunResult result = pc.Run([&] {
    EXPECT_EQ(Call(pc::KeyboardBiosVector, {.ax = 0x0000}).ax, 0x1071);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(NoKeyWaits(Call(pc::KeyboardBiosVector, {.ax = 0x0100})));
    EXPECT_EQ(asked, 3);
    Call(pc::KeyboardBiosVector, {.ax = 0x0000});  // the feeder is dry: the run ends here
    ADD_FAILURE() << "the read returned without a key";
  });
  EXPECT_FALSE(result.ended);
  EXPECT_EQ(asked, 4);
}

TEST(KeyboardFeeder, APollWithoutAFeederFindsNothingAndGoesOn) {
  emulated::Machine pc;
  emulated::RunResult result =
      pc.Run([] { EXPECT_TRUE(NoKeyWaits(Call(pc::KeyboardBiosVector, {.ax = 0x0100}))); });
  EXPECT_FALSE(result.ended);
  // A read without one ends the run rather than waiting for ever.
  bool returned = false;
  pc.Run([&] {
    Call(pc::KeyboardBiosVector, {.ax = 0x0000});
    returned = true;
  });
  EXPECT_FALSE(returned);
}

TEST(ShiftFlags, LiveInTheBiosDataArea) {
  emulated::Machine pc;
  EXPECT_EQ(pc.memory().Bios(pc::BiosShiftFlags), 0);
  pc.keyboard().SetShiftFlags(pc::LeftShiftDown | pc::AltDown);
  EXPECT_EQ(pc.memory().Bios(pc::BiosShiftFlags), 0x0A);
  pc.memory().SetBios(pc::BiosShiftFlags, pc::CtrlDown);
  EXPECT_EQ(pc.keyboard().ShiftFlags(), 0x04);
}

TEST(KeyboardStatus, ShowsAnEnhancedKeyboardFromTheEgaOn) {
  struct {
    emulated::Profile profile;
    uint8_t status;
  } const cases[] = {
      {emulated::Profile::Vga(), 0x10},  {emulated::Profile::EgaMonoOld(), 0x10},
      {emulated::Profile::Mcga(), 0x10}, {emulated::Profile::Cga(), 0x00},
      {emulated::Profile::Mda(), 0x00},
  };
  for (const auto& c : cases) {
    emulated::Machine pc{c.profile};
    EXPECT_EQ(pc.memory().Bios(pc::BiosKeyboardStatus), c.status);
  }
}

int breaks = 0;
bool CountBreak(pc::Regs&) {
  ++breaks;
  return true;
}

TEST(CtrlBreak, EmptiesTheBufferPutsAZeroKeyAndRaisesInt1B) {
  emulated::Machine pc;
  breaks = 0;
  pc.memory().SetVector(
      pc::CtrlBreakVector,
      pc::BindHandlerEntry(0, &CountBreak, pc.memory().Vector(pc::CtrlBreakVector)));
  pc.keyboard().Push('a', 0x1E);
  pc.keyboard().Push('b', 0x30);
  pc.keyboard().PressCtrlBreak();
  EXPECT_EQ(breaks, 1);
  EXPECT_EQ(Call(pc::KeyboardBiosVector, {.ax = 0x0000}).ax, 0x0000);
  EXPECT_TRUE(pc.keyboard().IsEmpty());
}

}  // namespace
