// The key harness of the DOSBox tests (tests/dosbox/programs/key_harness.cpp) on the emulated PC:
// the same event records in, the same snapshot records out, so that a program's screens under
// DOSBox and on the emulated PC compare byte for byte.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/emulated/machine.h"

namespace dosbox_test {

// Runs `program` on a fresh emulated PC of `profile`, feeding it `events` (the KEYS.BIN
// records) whenever it reads a key from an empty buffer, and returns the SNAPS.BIN bytes.
std::vector<uint8_t> RunWithEvents(const std::vector<uint8_t>& events,
                                   const std::function<void()>& program,
                                   emulated::Profile profile = {});

// One snapshot record of the emulated display: the header and the cells.
std::vector<uint8_t> Snapshot(const emulated::Machine& pc, uint8_t kind);

}  // namespace dosbox_test
