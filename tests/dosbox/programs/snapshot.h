// Screen snapshots of the MS-DOS test programs, in the key harness's file format: 8 header bytes
// (kind, columns, rows, cursor column and row 1-based, the cursor shape's CH and CL as INT 10h
// 03h gives them, 0), then the video memory of the display, character and attribute per cell.
// The host turns them into the dump text of the emulated PC (kelvorin-dos-dump).
#pragma once

#include <cstdint>

#include "tests/dosbox/programs/dos_file.h"

namespace dos_test {

constexpr uint8_t SnapshotTaken = 'S';
constexpr uint8_t SnapshotFinal = 'F';

void WriteSnapshot(DosFile& file, uint8_t kind);

}  // namespace dos_test
