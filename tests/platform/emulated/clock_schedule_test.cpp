// Actions scheduled on the virtual clock: run in order of time as AdvanceMs passes them, each
// with the clock at its own time, so that a button released 10 ms into a 100 ms wait is seen
// released by what runs after the wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/pc_facts.h"

namespace {

uint32_t TickCount(const emulated::Machine& pc) {
  return pc.memory().DoubleWord(pc::Linear(pc::BiosDataArea + pc::BiosTickCount));
}

TEST(ClockSchedule, RunsActionsInOrderOfTimeAtTheirTime) {
  emulated::Machine pc;
  std::vector<std::string> seen;
  auto note = [&](const char* name) {
    return
        [&, name] { seen.push_back(name + std::string("@") + std::to_string(pc.clock().NowMs())); };
  };
  pc.clock().At(300, note("c"));
  pc.clock().At(100, note("a"));
  pc.clock().At(200, note("b1"));
  pc.clock().At(200, note("b2"));  // the same time: in the order of scheduling
  EXPECT_EQ(pc.clock().NextScheduledMs(), 100u);

  pc.clock().AdvanceMs(99);
  EXPECT_TRUE(seen.empty());
  pc.clock().AdvanceMs(151);  // to 250: passes 100 and both at 200
  EXPECT_EQ(seen, (std::vector<std::string>{"a@100", "b1@200", "b2@200"}));
  EXPECT_EQ(pc.clock().NowMs(), 250u);
  EXPECT_EQ(pc.clock().NextScheduledMs(), 300u);

  pc.clock().AdvanceMs(50);  // exactly to 300
  EXPECT_EQ(seen.back(), "c@300");
  EXPECT_FALSE(pc.clock().NextScheduledMs().has_value());
}

TEST(ClockSchedule, TheTickCountHasMovedWhenAnActionRuns) {
  emulated::Machine pc;
  uint32_t ticksSeen = 0;
  pc.clock().At(1000, [&] { ticksSeen = TickCount(pc); });
  pc.clock().AdvanceMs(5000);
  EXPECT_EQ(ticksSeen, 18u);
  EXPECT_EQ(TickCount(pc), 91u);
}

TEST(ClockSchedule, AnActionMayScheduleAnotherInsideTheSameAdvance) {
  emulated::Machine pc;
  std::vector<uint64_t> at;
  pc.clock().At(10, [&] {
    at.push_back(pc.clock().NowMs());
    pc.clock().At(pc.clock().NowMs() + 20, [&] { at.push_back(pc.clock().NowMs()); });
    pc.clock().At(pc.clock().NowMs() + 500, [&] { at.push_back(pc.clock().NowMs()); });
  });
  pc.clock().AdvanceMs(100);
  EXPECT_EQ(at, (std::vector<uint64_t>{10, 30}));
  EXPECT_EQ(pc.clock().NextScheduledMs(), 510u);
}

TEST(ClockSchedule, APastTimeRunsAtTheNextAdvanceAndSetMsRunsNothing) {
  emulated::Machine pc;
  pc.clock().SetMs(1000);
  int runs = 0;
  pc.clock().At(400, [&] { ++runs; });
  pc.clock().SetMs(2000);
  EXPECT_EQ(runs, 0);
  pc.clock().AdvanceMs(0);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(pc.clock().NowMs(), 2000u);  // the clock never goes back for it
}

TEST(ClockSchedule, AMidnightPassedOnTheWayToAnActionIsNoted) {
  emulated::Machine pc;
  constexpr uint64_t MsPerDay = 86399854;
  pc.clock().SetMs(MsPerDay - 100);
  uint8_t flagSeen = 0;
  uint32_t ticksSeen = 1;
  pc.clock().At(MsPerDay + 60, [&] {
    flagSeen = pc.memory().Bios(pc::BiosMidnightFlag);
    ticksSeen = TickCount(pc);
  });
  pc.clock().AdvanceMs(1000);
  EXPECT_EQ(flagSeen, 1);
  EXPECT_EQ(ticksSeen, 1u);
}

}  // namespace
