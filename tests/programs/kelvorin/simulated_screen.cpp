/*
 * Runs the simulator in-process on a script and cuts the first dump in its text output into up to
 * 25 character rows, then as many attribute rows.
 */
#include "tests/programs/kelvorin/simulated_screen.h"

#include <sstream>

namespace tty_test {

SimulatedScreen Simulated(const std::string& script, const emulated::Profile& profile,
                          std::optional<sim::ScannerSetting> scanner, bool english) {
  sim::SimulationOptions options;
  options.profile = profile;
  options.scanner = scanner;
  options.script = script;
  options.english = english;
  sim::SimulationResult result = sim::Simulate(options);
  std::istringstream lines(result.output);
  std::string line;
  std::getline(lines, line);  // --- screen ...
  SimulatedScreen screen;
  while (screen.rows.size() < 25 && std::getline(lines, line)) {
    // A row of blanks becomes an empty string but still counts towards the 25, so the next line
    // read is the attributes heading.
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    screen.rows.push_back(line);
  }
  std::getline(lines, line);  // --- attributes
  while (screen.attributes.size() < 25 && std::getline(lines, line))
    screen.attributes.push_back(line);
  return screen;
}

}  // namespace tty_test
