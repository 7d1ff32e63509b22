// A thousand actions in a row leave the heap as it was after the first: each pass of the main
// loop gives back the form's list of the pass before, and every action its screen copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/testing/stand_in_scanner.h"
#include "runtime/heap.h"
#include "shell/program.h"
#include "tools/script/script.h"
#include "tools/script/script_player.h"

namespace {

struct ActionCase {
  const char* name;
  const char* action;  // from the dialog with the focus on the option list, and back
};

class RepeatedActions : public testing::TestWithParam<ActionCase> {};

TEST_P(RepeatedActions, LeaveTheHeapAsAfterTheFirst) {
  constexpr int Passes = 1000;
  std::string text;
  for (int i = 0; i < Passes; ++i)
    text += std::string(GetParam().action) + " dump ";
  text += "Esc";
  script::Result<std::vector<script::Event>> events = script::ParseScript(text);
  ASSERT_TRUE(events.ok()) << events.error;

  emulated::Machine pc;
  emulated::testing::InstallStandInScanner(pc, "Ok\r\n");
  std::vector<uint32_t> freeBytes;
  script::ScriptPlayer player(pc, [&] { freeBytes.push_back(runtime::FreeBytes()); });
  player.Play(events.value);
  emulated::RunResult run = pc.Run([] { shell::KelvorinMain(); });

  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(freeBytes.size(), size_t(Passes));
  for (size_t i = 1; i < freeBytes.size(); ++i)
    ASSERT_EQ(freeBytes[i], freeBytes[0]) << "after action " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Actions, RepeatedActions,
                         testing::Values(ActionCase{"About", "Tab Tab Tab Enter Space"},
                                         ActionCase{"Advertisement", "Tab Tab Enter Space"},
                                         ActionCase{"Drive", "F10 Down Enter"},
                                         ActionCase{"Check", "Space Tab Tab Tab Tab Enter"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
