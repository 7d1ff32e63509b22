// The snapshot file of the DOSBox tests (SNAPS.BIN), which the harness program in DOSBox writes:
// records one after another, each starting with an 8-byte header.
//
//   'S' a snapshot taken by a dump event, 'F' the final one after the program ended:
//       'S'|'F', columns, rows, cursor column, cursor row (1-based), CH, CL (the cursor shape
//       as INT 10h 03h gives it), 0; then columns * rows * 2 bytes of video memory, a character
//       and an attribute per cell, row by row
//   'X' the program's exit: 'X', exit code, 0 0 0 0 0 0
//   'N' the events ran out while the program still waited for a key: 'N', 0 0 0 0 0 0 0
//
// In that order: snapshots, the final one, the end; a program that records only its own final
// screen leaves out the others.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "tools/script/result.h"

namespace script {

enum class SnapshotKind : uint8_t {
  Taken = 'S',
  Final = 'F',
  Exit = 'X',
  InputExhausted = 'N',
};

constexpr size_t SnapshotHeaderBytes = 8;

struct SnapshotRecord {
  SnapshotKind kind = SnapshotKind::Taken;
  // Taken and Final:
  uint8_t columns = 0;
  uint8_t rows = 0;
  uint8_t cursorColumn = 0;
  uint8_t cursorRow = 0;
  uint8_t cursorStartLine = 0;  // CH
  uint8_t cursorEndLine = 0;    // CL
  std::vector<uint8_t> cells;
  // Exit:
  uint8_t exitCode = 0;
};

// The records of a file, or a message that gives the byte offset of the first bad one.
Result<std::vector<SnapshotRecord>> ReadSnapshotFile(std::span<const uint8_t> bytes);

}  // namespace script
