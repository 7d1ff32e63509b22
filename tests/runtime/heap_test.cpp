/*
 * Checks the heap's placement, rounding, splitting and merging by comparing block addresses and
 * free byte counts, then its failure on exhaustion. The fixture starts a new heap over the
 * emulated machine's region for each test, and learns the first block's address and the full free
 * size before the test body runs. Tests then allocate and release in chosen orders, handing back
 * each block with the size it was requested with. Some lower the heap end to the heap pointer, so
 * that only released blocks can serve a request. The exhaustion cases run inside the emulated
 * machine, because there a failed request ends the program instead of returning.
 */
#include "runtime/heap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "runtime/runtime.h"
#include "tests/support/test_text.h"

namespace {

using runtime::Allocate;
using runtime::Release;

// A heap over the emulated loader's region, its blocks counted from the first one.
class HeapTest : public testing::Test {
 protected:
  // The first block is taken and given back at once, because its address may lie above the
  // region's start. The total is read after the release, so it covers the whole empty heap.
  void SetUp() override {
    runtime::StartHeap(pc.HeapMemory());
    base = static_cast<uint8_t*>(Allocate(8));
    Release(base, 8);
    total = runtime::FreeBytes();
  }

  // Four blocks of 16 bytes; the last one keeps the others off the top.
  std::vector<uint8_t*> FourBlocks() {
    std::vector<uint8_t*> blocks;
    for (int i = 0; i < 4; ++i)
      blocks.push_back(static_cast<uint8_t*>(Allocate(16)));
    return blocks;
  }

  emulated::Machine pc;
  uint8_t* base = nullptr;
  uint32_t total = 0;
};

TEST_F(HeapTest, StartsEmptyOverTheLoadersRegion) {
  pc::MemoryRegion region = pc.HeapMemory();
  EXPECT_EQ(runtime::HeapPointer(), base);
  EXPECT_EQ(runtime::HeapEnd(), region.end);
  EXPECT_LE(region.begin, base);
  // The first block may be moved up for alignment, but by less than one granule.
  EXPECT_LT(base - region.begin, runtime::HeapGranularity);
  EXPECT_EQ(total, uint32_t(region.end - base));
  EXPECT_EQ(runtime::LargestFreeBlock(), total);
}

TEST_F(HeapTest, SizesAreRoundedUpToTheGranularity) {
  struct Case {
    uint16_t bytes;
    uint32_t taken;
  };
  // A request for 0 bytes still takes a whole granule, and 1001 bytes, one past 125 granules, take
  // 126, which is 1008.
  for (Case c :
       {Case{0, 8}, Case{1, 8}, Case{8, 8}, Case{9, 16}, Case{1000, 1000}, Case{1001, 1008}}) {
    uint8_t* before = runtime::HeapPointer();
    void* block = Allocate(c.bytes);
    EXPECT_EQ(block, before) << c.bytes;
    EXPECT_EQ(uint32_t(runtime::HeapPointer() - before), c.taken) << c.bytes;
    EXPECT_EQ(runtime::FreeBytes(), total - c.taken) << c.bytes;
    // Release gets the requested size, not the rounded one, and must round it the same way, or the
    // heap pointer would not return to where it was.
    Release(block, c.bytes);
    EXPECT_EQ(runtime::HeapPointer(), before) << c.bytes;
  }
}

TEST_F(HeapTest, FirstFitTakesTheLowestFreeBlockAndSplitsIt) {
  std::vector<uint8_t*> b = FourBlocks();
  // The higher block goes back first, so a list that served the latest release or the oldest one
  // would be told apart from one searched by address.
  Release(b[2], 16);
  Release(b[0], 16);
  EXPECT_EQ(runtime::FreeBytes(), total - 32);

  EXPECT_EQ(Allocate(8), b[0]);
  EXPECT_EQ(Allocate(8), b[0] + 8);
  EXPECT_EQ(Allocate(16), b[2]);
  // The free list is used up: the next block comes from the top.
  EXPECT_EQ(Allocate(8), b[3] + 16);
}

TEST_F(HeapTest, ABlockTooLargeForTheFreeListComesFromTheTop) {
  std::vector<uint8_t*> b = FourBlocks();
  // The 16-byte hole cannot hold 24 bytes, so it is passed over and stays whole for the next
  // request that fits.
  Release(b[1], 16);
  EXPECT_EQ(Allocate(24), b[3] + 16);
  EXPECT_EQ(Allocate(16), b[1]);
}

// Neighbours merge whatever the order they come back in: with the top shut by lowering the heap
// end, the three released blocks serve one request of all of them.
TEST_F(HeapTest, ReleasedNeighboursMergeInAnyOrder) {
  for (std::vector<int> order : std::vector<std::vector<int>>{
           {0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}}) {
    // Each order needs a new start, which also undoes the heap end lowered by the previous round.
    runtime::StartHeap(pc.HeapMemory());
    std::vector<uint8_t*> b = FourBlocks();
    runtime::SetHeapEnd(runtime::HeapPointer());
    for (int i : order)
      Release(b[i], 16);
    std::string name =
        std::to_string(order[0]) + std::to_string(order[1]) + std::to_string(order[2]);
    EXPECT_EQ(runtime::LargestFreeBlock(), 48u) << name;
    EXPECT_EQ(runtime::FreeBytes(), 48u) << name;
    EXPECT_EQ(Allocate(48), b[0]) << name;
    EXPECT_EQ(runtime::FreeBytes(), 0u) << name;
  }
}

TEST_F(HeapTest, ReleasingTheHighestBlockLowersTheHeapPointerOverFreeBlocksBelow) {
  std::vector<uint8_t*> b = FourBlocks();
  Release(b[1], 16);
  Release(b[2], 16);
  EXPECT_EQ(runtime::HeapPointer(), b[3] + 16);

  // The heap pointer drops past this block and the 32 free bytes under it, leaving only the first
  // block's 16 bytes in use.
  Release(b[3], 16);
  EXPECT_EQ(runtime::HeapPointer(), b[1]);
  EXPECT_EQ(runtime::FreeBytes(), total - 16);
  EXPECT_EQ(runtime::LargestFreeBlock(), total - 16);

  Release(b[0], 16);
  EXPECT_EQ(runtime::HeapPointer(), base);
  EXPECT_EQ(runtime::FreeBytes(), total);
}

TEST_F(HeapTest, LargestFreeBlockIsTheLargerOfTheFreeListAndTheTop) {
  void* big = Allocate(4000);
  // Without this small block above it, the big one would rejoin the top on release and there would
  // be no free list to compare.
  void* keep = Allocate(8);
  Release(big, 4000);
  runtime::SetHeapEnd(runtime::HeapPointer() + 1000);
  EXPECT_EQ(runtime::LargestFreeBlock(), 4000u);
  EXPECT_EQ(runtime::FreeBytes(), 5000u);

  runtime::SetHeapEnd(runtime::HeapPointer() + 6000);
  EXPECT_EQ(runtime::LargestFreeBlock(), 6000u);
  Release(keep, 8);
}

// A heap end off the granularity leaves a tail that no block can take; what the largest free
// block promises, Allocate gives.
TEST_F(HeapTest, LargestFreeBlockCountsTheTopInWholeGranules) {
  // 1003 is 125 granules and 3 bytes: the free count includes those 3, the largest block does not.
  runtime::SetHeapEnd(runtime::HeapPointer() + 1003);
  EXPECT_EQ(runtime::LargestFreeBlock(), 1000u);
  EXPECT_EQ(runtime::FreeBytes(), 1003u);
  uint8_t* block = static_cast<uint8_t*>(Allocate(uint16_t(runtime::LargestFreeBlock())));
  EXPECT_EQ(runtime::LargestFreeBlock(), 0u);
  Release(block, 1000);
}

TEST_F(HeapTest, AFreshStartForgetsTheOldFreeList) {
  std::vector<uint8_t*> b = FourBlocks();
  Release(b[1], 16);
  // With the old list kept, the next 16 bytes would come from the second block's place instead of
  // the base.
  runtime::StartHeap(pc.HeapMemory());
  EXPECT_EQ(runtime::FreeBytes(), total);
  EXPECT_EQ(Allocate(16), base);
  EXPECT_EQ(Allocate(16), base + 16);
}

TEST(HeapNew, PlacesAndDestroysObjectsOnTheHeap) {
  struct Counted {
    explicit Counted(int& alive) : alive_(alive) { ++alive_; }
    ~Counted() { --alive_; }
    int& alive_;
    char payload[20] = {};
  };
  emulated::Machine pc;
  runtime::StartHeap(pc.HeapMemory());
  uint32_t total = runtime::FreeBytes();
  int alive = 0;
  Counted* object = runtime::New<Counted>(alive);
  EXPECT_EQ(alive, 1);
  // With an 8-byte reference the object is 28 bytes, padded to 32.
  EXPECT_EQ(runtime::FreeBytes(), total - 32);
  runtime::Delete(object);
  EXPECT_EQ(alive, 0);
  EXPECT_EQ(runtime::FreeBytes(), total);
}

struct OverflowCase {
  const char* name;
  std::function<void()> exhaust;
};

class HeapExhaustion : public testing::TestWithParam<OverflowCase> {};

TEST_P(HeapExhaustion, EndsWithRunError203OnTheConsole) {
  emulated::Machine pc;
  emulated::RunResult result = pc.Run([&] {
    runtime::Start();
    GetParam().exhaust();
  });
  EXPECT_TRUE(result.ended);
  EXPECT_EQ(result.exitCode, 203);
  EXPECT_EQ(test_support::TextAt(pc, 1, 1, 17), "Runtime error 203");
  EXPECT_EQ(pc.cursor().column, 1);
  EXPECT_EQ(pc.cursor().row, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, HeapExhaustion,
    testing::Values(OverflowCase{"ManyBlocks",
                                 [] {
                                   // The loop has no exit of its own; it stops when a request
                                   // fails and the run ends.
                                   for (;;)
                                     Allocate(1024);
                                 }},
                    // 65535 rounds up past 16 bits; it must not come out as a block of nothing.
                    OverflowCase{"LargestRequest", [] { Allocate(65535); }},
                    OverflowCase{"TopShutWhileAChildRuns",
                                 [] {
                                   runtime::SetHeapEnd(runtime::HeapPointer());
                                   Allocate(8);
                                 }},
                    OverflowCase{"FreeBlocksTooSmall",
                                 [] {
                                   // The 8-byte block keeps the released 16 bytes off the top, so
                                   // with the top shut they are all that is free, and 24 cannot
                                   // fit.
                                   void* a = Allocate(16);
                                   Allocate(8);
                                   Release(a, 16);
                                   runtime::SetHeapEnd(runtime::HeapPointer());
                                   Allocate(24);
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
