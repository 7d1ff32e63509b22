// A script played to a DOS program through the key harness under DOSBox: the script's events
// file (KEYS.BIN, also what the emulated PC is fed) and the harness's snapshots (SNAPS.BIN).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/dosbox/dos_machine.h"

namespace dosbox_test {

struct HarnessRun {
  std::string error;  // empty when the script read and DOSBox ran
  std::vector<uint8_t> events;
  std::vector<uint8_t> snapshots;
  std::map<std::string, std::string> files;  // the files asked for that the run left
  std::map<std::string, std::vector<std::string>> listings;  // the folders asked for
  // How deep the program's stacks went (the harness's STACK.TXT: stack_bytes, stack_used,
  // entry_stack_bytes, entry_stack_used); empty when the program read no key.
  std::map<std::string, long> stacks;
};

// The tests' stand-in for the scanner (tests/dosbox/programs/stand_in_scanner.cpp), which goes
// into a run's folder as MIRAVELT.EXE.
inline const std::string StandInScanner = "STANDIN.EXE";

struct HarnessSetting {
  Machine machine = Machine::Dosbox;
  std::vector<std::string> programs;     // further DOS programs in the folder
  std::string scanner;                   // the DOS program there as MIRAVELT.EXE, if any
  std::string arguments;                 // the command tail of the program under the harness
  std::vector<std::string> commands;     // run before the harness (SET NAME=VALUE ...)
  std::vector<std::string> after;        // run after it
  std::vector<std::string> files;        // read back afterwards when they exist
  std::vector<std::string> folders;      // listed afterwards
  std::vector<std::string> dosSettings;  // DOSBox's [dos] section: "xms=false", "ems=false"
  int timeoutSeconds = 60;
};

HarnessRun RunUnderHarness(const std::string& script, const std::string& program,
                           const HarnessSetting& setting = {});

// The snapshots in the dump text of kelvorin-sim.
std::string SnapshotsAsText(const std::vector<uint8_t>& snapshots);

// kelvorin-sim's output without the executions and sounds that only the emulated PC records, to
// set against the snapshots of a DOS run.
std::string WithoutEmulatedRecords(const std::string& output);

// The "name value" lines that the DOS test programs write (DosFile::WriteValue).
std::map<std::string, long> FindingValues(const std::string& text);

}  // namespace dosbox_test
