// A record keeps what the machine was asked to run while it lives, and the machine goes on
// without it afterwards: nothing calls into a record that has gone.
#include <gtest/gtest.h>

#include <optional>

#include "platform/emulated/machine.h"
#include "platform/emulated/testing/execution_record.h"
#include "tests/platform/emulated/exec_request.h"

namespace {

using test_platform::Exec;

TEST(ExecutionRecord, KeepsTheExecutionsFromItsStartToItsEnd) {
  emulated::Machine pc;
  int runs = 0;
  pc.RegisterProgram("C:\\CHILD.EXE", [&runs](uint16_t) { ++runs; });
  Exec(pc, {.path = "C:\\CHILD.EXE", .tail = " before"});
  std::optional<emulated::testing::ExecutionRecord> record{std::in_place, pc};
  Exec(pc, {.path = "C:\\CHILD.EXE", .tail = " during"});
  ASSERT_EQ(record->Executions().size(), 1u);
  EXPECT_EQ(record->Executions()[0].tail, " during");
  record.reset();
  Exec(pc, {.path = "C:\\CHILD.EXE", .tail = " after"});
  EXPECT_EQ(runs, 3);
}

}  // namespace
