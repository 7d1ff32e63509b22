// The whole program on the emulated PC, headless, with a script of a user's events: what
// kelvorin-sim prints, and what the scenario tests compare with their golden screens.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/emulated/profile.h"
#include "platform/emulated/testing/stand_in_scanner.h"

namespace sim {

struct ScannerSetting {
  std::string output;  // the bytes it writes
  emulated::testing::ScannerOutput via = emulated::testing::ScannerOutput::StandardOutput;
  bool waitForKey = false;  // then waits for one key before it ends
};

struct SimulationOptions {
  emulated::Profile profile;
  std::optional<ScannerSetting> scanner;  // MIRAVELT.EXE on the emulated drive
  std::string script;                     // the events
  bool english = false;                   // the shell's English texts
};

struct SimulationResult {
  bool scriptOk = true;
  std::string error;   // when the script could not be read
  std::string output;  // the dumps and the closing lines
  // The program's exit code; none when the script ran out while it still waited.
  std::optional<uint8_t> exitCode;
};

// Each `dump` prints the screen; at the end come the screen as the program left it, one
// `--- exec "PATH" "TAIL"` line per program execution, one `--- beep HZ MS` line per sound and
// `--- exit N` (`--- exit none` when the script ran out while the program still waited).
SimulationResult Simulate(const SimulationOptions& options);

}  // namespace sim
