// The records of a snapshot file (SNAPS.BIN) in the text of kelvorin-sim, so that a run under
// DOSBox and one on the emulated PC compare as text: a screen dump per snapshot, the final one
// among them, then `--- exit N`, or `--- exit none` when the events ran out while the program
// still waited for a key. A file without an end record (a program that records only its own
// final screen) gives no exit line.
#pragma once

#include <string>
#include <vector>

#include "tools/script/snapshot_file.h"

namespace dosbox {

std::string SnapshotText(const std::vector<script::SnapshotRecord>& records);

}  // namespace dosbox
