// A script played to a DOS program through the key harness under DOSBox: the script's events
// file (KEYS.BIN, also what the emulated PC is fed) and the harness's snapshots (SNAPS.BIN).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

struct HarnessRun {
  std::string error;  // empty when the script read and DOSBox ran
  std::vector<uint8_t> events;
  std::vector<uint8_t> snapshots;
};

HarnessRun RunUnderHarness(const std::string& script, const std::string& program);

// The snapshots in the dump text of kelvorin-sim.
std::string SnapshotsAsText(const std::vector<uint8_t>& snapshots);

}  // namespace bench
