/*
 * Runs the shell's main routine on an emulated PC and gathers a text transcript of the run. The
 * script is parsed first, and a bad one returns before any machine exists. The recorder, optional
 * scanner and script player are attached to the machine before it runs. Screen dumps, executions,
 * sounds and the exit line then go into one string in that order.
 */
#include "programs/kelvorin_sim/simulation.h"

#include <cstdio>

#include "platform/emulated/machine.h"
#include "platform/emulated/testing/execution_record.h"
#include "platform/emulated/testing/screen_dump.h"
#include "platform/emulated/testing/stand_in_scanner.h"
#include "shell/english/english_texts.h"
#include "shell/program.h"
#include "shell/shell_texts.h"
#include "tools/script/script.h"
#include "tools/script/script_player.h"

namespace sim {

namespace {

std::string ExecLine(const emulated::testing::Execution& execution) {
  return "--- exec \"" + execution.path + "\" \"" + execution.tail + "\"\n";
}

std::string BeepLine(const emulated::Sound& sound) {
  // The longest line is 9 + 10 + 1 + 20 + 1 = 41 characters with a 32-bit and a 64-bit number, so
  // it fits with its terminator.
  char line[64];
  std::snprintf(line, sizeof line, "--- beep %u %llu\n", unsigned(sound.hz),
                static_cast<unsigned long long>(sound.ms));
  return line;
}

// The texts of one run: a later run in the same process starts with the program's own.
class ChosenTexts {
 public:
  explicit ChosenTexts(const shell::ShellTexts& texts) { shell::MainTexts = &texts; }
  // Puts back the Russian texts whatever was set before, so these objects must not be nested.
  ~ChosenTexts() { shell::MainTexts = &shell::RussianTexts; }
  ChosenTexts(const ChosenTexts&) = delete;
  ChosenTexts& operator=(const ChosenTexts&) = delete;
};

}  // namespace

SimulationResult Simulate(const SimulationOptions& options) {
  SimulationResult result;
  script::Result<std::vector<script::Event>> events = script::ParseScript(options.script);
  if (!events.ok()) {
    result.scriptOk = false;
    result.error = events.error;
    return result;
  }

  emulated::Machine pc{options.profile};
  emulated::testing::ExecutionRecord record{pc};
  if (options.scanner) {
    emulated::testing::InstallStandInScanner(pc, options.scanner->output, options.scanner->via,
                                             options.scanner->waitForKey);
  }
  // The callback holds references to the machine and the result, so both must outlive its last
  // call.
  script::ScriptPlayer player(pc, [&] { result.output += emulated::testing::DumpScreen(pc); });
  player.Play(events.value);
  emulated::RunResult run;
  {
    // The choice lasts only for this block, which is why the run's result is declared outside it.
    ChosenTexts texts(options.english ? shell::EnglishTexts : shell::RussianTexts);
    run = pc.Run([] { shell::KelvorinMain(); });
  }

  result.output += emulated::testing::DumpScreen(pc);
  for (const emulated::testing::Execution& execution : record.Executions())
    result.output += ExecLine(execution);
  for (const emulated::Sound& sound : pc.speaker().Sounds())
    result.output += BeepLine(sound);
  if (run.ended) result.exitCode = run.exitCode;
  result.output +=
      run.ended ? "--- exit " + std::to_string(run.exitCode) + "\n" : "--- exit none\n";
  return result;
}

}  // namespace sim
