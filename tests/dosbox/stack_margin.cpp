#include "tests/dosbox/stack_margin.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace dosbox_test {

namespace {

// What each stack keeps above the deepest byte that a run of the bench used. Under DOSBox the
// BIOS, DOS and the mouse driver are native code that push no more than an interrupt's frame on
// the caller's stack; on a PC their own code runs on it, and so do the hardware interrupts with
// the resident programs hooked into them. The stack keeps 1 KB: about half for those, half for
// the paths that the bench does not play (a click, the other displays, a screen error). The
// handler entries' stack keeps 512 bytes, for the video BIOS that the output hook calls and the
// interrupts that may arrive on top of it (a Ctrl+Break during the scan runs there too).
constexpr long StackMarginBytes = 1024;
constexpr long EntryStackMarginBytes = 512;
constexpr long RunShareMarginBytes = 64;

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
  // The resident part's, when it ran: its one stack takes the output hook below the run's share
  // (and the swap, the drivers' code on a PC among it), so it keeps the handler entries'
  // margin; the run's share, which it keeps while the child runs, keeps room for what a PC's DOS
  // pushes on the caller's stack before it moves to its own.
  if (!run.stacks.count("resident_stack_bytes")) return;
  ExpectMargin(run, "resident stack", "resident_stack", EntryStackMarginBytes);
  ExpectMargin(run, "resident run's share", "resident_run_share", RunShareMarginBytes);
}

}  // namespace dosbox_test
