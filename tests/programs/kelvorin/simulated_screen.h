// kelvorin-sim's screen for a script, as the terminal tests compare a real terminal's with it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/emulated/profile.h"
#include "programs/kelvorin_sim/simulation.h"

namespace tty_test {

struct SimulatedScreen {
  std::vector<std::string> rows;        // characters, trailing spaces cut
  std::vector<std::string> attributes;  // as the dump gives them
};

// kelvorin-sim's first dump for `script` (in its English texts with `english`).
SimulatedScreen Simulated(const std::string& script,
                          const emulated::Profile& profile = emulated::Profile{},
                          std::optional<sim::ScannerSetting> scanner = std::nullopt,
                          bool english = false);

}  // namespace tty_test
