#include "tests/dosbox/stack_margin.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace dosbox_test {

namespace {

constexpr long StackMarginBytes = 1024;
constexpr long EntryStackMarginBytes = 512;

void ExpectMargin(const HarnessRun& run, const char* name, const std::string& key,
                  long marginBytes) {
  ASSERT_TRUE(run.stacks.count(key + "_bytes") && run.stacks.count(key + "_used"))
      << "no STACK.TXT figures for the " << name;
  long bytes = run.stacks.at(key + "_bytes");
  long used = run.stacks.at(key + "_used");
  std::printf("%s: %ld of %ld bytes used, %ld left (margin %ld)\n", name, used, bytes, bytes - used,
              marginBytes);
  EXPECT_LE(used + marginBytes, bytes) << "the " << name << " has less than its margin left";
}

}  // namespace

void ExpectStackMargins(const HarnessRun& run) {
  ExpectMargin(run, "stack", "stack", StackMarginBytes);
  ExpectMargin(run, "entry stack", "entry_stack", EntryStackMarginBytes);
}

}  // namespace dosbox_test
