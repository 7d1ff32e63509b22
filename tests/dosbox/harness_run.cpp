/*
 * Turns a key script into event bytes, plays them to a program under the key harness on DOSBox or
 * FreeDOS, and gathers what the run left. The encoded events stay in the result, so a test can
 * feed the same bytes to the emulated PC. A failure to parse, encode or run returns early with its
 * message in `error`, before any results are read. The other functions bring snapshots and text
 * output into forms that tests can compare.
 */
#include "tests/dosbox/harness_run.h"

#include <sstream>

#include "tests/dosbox/dosbox_session.h"
#include "tests/dosbox/freedos_session.h"
#include "tools/dosbox/snapshot_text.h"
#include "tools/script/event_file.h"
#include "tools/script/script.h"
#include "tools/script/snapshot_file.h"

namespace dosbox_test {

HarnessRun RunUnderHarness(const std::string& script, const std::string& program,
                           const HarnessSetting& setting) {
  HarnessRun run;
  auto events = script::ParseScript(script);
  if (!events.ok()) {
    run.error = events.error;
    return run;
  }
  auto keys = script::EncodeEventFile(events.value);
  if (!keys.ok()) {
    run.error = keys.error;
    return run;
  }
  run.events = keys.value;

  std::unique_ptr<DosMachine> machine;
  if (setting.machine == Machine::Dosbox) {
    // The settings are added through the concrete type, before the pointer becomes a DosMachine; a
    // FreeDOS run does not use dosSettings.
    auto dosbox = std::make_unique<DosboxSession>();
    for (const std::string& line : setting.dosSettings)
      dosbox->AddDosSetting(line);
    machine = std::move(dosbox);
  } else {
    machine = std::make_unique<FreedosSession>();
  }
  DosMachine& session = *machine;
  session.AddProgram("KVHARN.EXE");
  session.AddProgram(program);
  for (const std::string& extra : setting.programs)
    session.AddProgram(extra);
  if (!setting.scanner.empty()) session.AddProgram(setting.scanner, "MIRAVELT.EXE");
  session.AddFile("KEYS.BIN", run.events);
  std::vector<std::string> commands = setting.commands;
  // With KEYDRAW.EXE and no arguments this is "KVHARN.EXE KEYDRAW.EXE"; it runs after the
  // setting's own commands and before `after`.
  commands.push_back("KVHARN.EXE " + program +
                     (setting.arguments.empty() ? "" : " " + setting.arguments));
  commands.insert(commands.end(), setting.after.begin(), setting.after.end());
  if (!session.Run(commands, setting.timeoutSeconds)) {
    run.error = session.Error();
    return run;
  }
  run.snapshots = session.ReadFile("SNAPS.BIN");
  for (const std::string& name : setting.files) {
    // A file that the run did not leave gets no entry, which keeps it distinct from an empty one.
    if (session.HasFile(name)) run.files[name] = session.ReadText(name);
  }
  for (const std::string& folder : setting.folders)
    run.listings[folder] = session.List(folder);
  if (session.HasFile("STACK.TXT")) run.stacks = FindingValues(session.ReadText("STACK.TXT"));
  return run;
}

std::string SnapshotsAsText(const std::vector<uint8_t>& snapshots) {
  auto records = script::ReadSnapshotFile(snapshots);
  if (!records.ok()) return "unreadable snapshots: " + records.error;
  return dosbox::SnapshotText(records.value);
}

std::string WithoutEmulatedRecords(const std::string& output) {
  std::istringstream lines(output);
  std::string line, kept;
  while (std::getline(lines, line)) {
    // rfind from position 0 can match only at the start of the line, so the same words further
    // along do not drop it.
    if (line.rfind("--- exec ", 0) == 0 || line.rfind("--- beep ", 0) == 0) continue;
    kept += line + "\n";
  }
  return kept;
}

std::map<std::string, long> FindingValues(const std::string& text) {
  std::map<std::string, long> values;
  std::istringstream lines(text);
  std::string name;
  long value = 0;
  // Reading stops at the first pair that does not parse, and a repeated name keeps its last value.
  while (lines >> name >> value)
    values[name] = value;
  return values;
}

}  // namespace dosbox_test
