// The virtual clock: the BIOS tick count at 0040:006C that follows it, the midnight wrap, and the
// AT BIOS wait of INT 15h 86h that moves it.
#include <gtest/gtest.h>

#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/pc_facts.h"
#include "tests/support/bios_calls.h"

namespace {

using test_support::Call;

// The timer ticks 1193182 / 65536 times a second; a day is 1800B0h ticks, and the next one
// begins with millisecond 86399854.
constexpr uint64_t MsPerDay = 86399854;

uint32_t TickCount(const emulated::Machine& pc) {
  return pc.memory().DoubleWord(pc::Linear(pc::BiosDataArea + pc::BiosTickCount));
}

TEST(Clock, TheTickCountFollowsTheTime) {
  struct {
    uint64_t ms;
    uint32_t ticks;
  } const cases[] = {
      {0, 0}, {54, 0}, {55, 1}, {1000, 18}, {60000, 1092}, {3600000, 65543}, {43200000, 786521},
  };
  emulated::Machine pc;
  for (const auto& c : cases) {
    pc.clock().SetMs(c.ms);
    EXPECT_EQ(pc.clock().NowMs(), c.ms);
    EXPECT_EQ(TickCount(pc), c.ticks) << c.ms << " ms";
  }
  pc.clock().SetMs(0);
  pc.clock().AdvanceMs(600);
  pc.clock().AdvanceMs(400);
  EXPECT_EQ(TickCount(pc), 18u);
}

TEST(Clock, WrapsAtMidnightAndNotesIt) {
  emulated::Machine pc;
  pc.clock().SetMs(MsPerDay - 100);
  EXPECT_EQ(TickCount(pc), pc::BiosTicksPerDay - 2);
  pc.clock().AdvanceMs(50);
  EXPECT_EQ(pc.memory().Bios(pc::BiosMidnightFlag), 0);
  pc.clock().AdvanceMs(100);
  EXPECT_EQ(TickCount(pc), 0u);
  EXPECT_EQ(pc.memory().Bios(pc::BiosMidnightFlag), 1);
  pc.clock().AdvanceMs(1000);
  EXPECT_EQ(TickCount(pc), 19u);
  EXPECT_EQ(pc.memory().Bios(pc::BiosMidnightFlag), 1);  // until someone reads the time
  // Setting the time starts a day afresh.
  pc.clock().SetMs(1000);
  EXPECT_EQ(pc.memory().Bios(pc::BiosMidnightFlag), 0);
}

TEST(Clock, TheBiosWaitAdvancesItByWholeMilliseconds) {
  struct {
    uint16_t cx, dx;
    uint64_t ms;
  } const cases[] = {
      {0x0000, 0x0000, 0}, {0x0000, 0x0001, 1},    {0x0000, 0x03E8, 1},
      {0x0000, 0x03E9, 2}, {0x000F, 0x4240, 1000}, {0xFFFF, 0xFFFF, 4294968},
  };
  for (const auto& c : cases) {
    emulated::Machine pc;
    pc::Regs regs = Call(pc::SystemServicesVector,
                         {.ax = 0x8600, .cx = c.cx, .dx = c.dx, .flags = pc::CarryFlag});
    EXPECT_EQ(pc.clock().NowMs(), c.ms) << c.cx << ":" << c.dx;
    EXPECT_FALSE(regs.Carry());
  }
}

// The event wait (83h) among them: it would move the clock on a real AT, so it is no silent call.
TEST(Clock, OtherSystemFunctionsAreNotEmulatedAndLeaveItAlone) {
  emulated::Machine pc;
  for (uint16_t ax : {0x8300, 0x8700, 0x8800, 0xC000}) {
    pc::Regs in = {.ax = ax, .cx = 0x0010, .dx = 0x0000, .flags = pc::CarryFlag};
    EXPECT_THROW(Call(pc::SystemServicesVector, in), emulated::UnemulatedCall) << ax;
  }
  EXPECT_EQ(pc.clock().NowMs(), 0u);
}

}  // namespace
