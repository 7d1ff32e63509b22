#include "runtime/delay.h"

#include <gtest/gtest.h>

#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/pc_facts.h"

namespace {

TEST(Delay, WaitsTheMillisecondsOnTheClockAndTheTickCountFollows) {
  emulated::Machine pc;
  uint64_t start = pc.clock().NowMs();
  runtime::Delay(100);
  EXPECT_EQ(pc.clock().NowMs() - start, 100u);
  // The longest delay fits the BIOS call's microsecond count: 65.535 s is 1193 ticks.
  runtime::Delay(65535);
  EXPECT_EQ(pc.clock().NowMs() - start, 65635u);
  EXPECT_EQ(pc.memory().BiosWord(pc::BiosTickCount), 1194);  // 18.2 ticks per second
  runtime::Delay(0);
  EXPECT_EQ(pc.clock().NowMs() - start, 65635u);
}

}  // namespace
