// The records of the events file (KEYS.BIN) of the DOSBox tests: written by the host
// (event_file.h), read by the key harness in DOSBox (tests/dosbox/programs/key_harness.cpp), so
// freestanding. Records of four bytes `type, a, b, c`, the last of type 0.
//
//   1 key          a = character (AL), b = scan code (AH), c = shift flags held at 0040:0017
//   2 dump         a snapshot of the screen now
//   3 wait         a + b * 256 milliseconds
//   4 Ctrl+Break
//   5 mouse        a = column, b = row, c = the gesture (MouseGesture); played as the emulated
//                  PC's player plays it (script.h: the rest, the press, its changes after it)
//   6 hold         a + b * 256 milliseconds: how long the press of the mouse record before it is
//                  held
//   0 end
#pragma once

#include <cstddef>
#include <cstdint>

namespace script {

enum class EventRecordType : uint8_t {
  End = 0,
  Key = 1,
  Dump = 2,
  Wait = 3,
  CtrlBreak = 4,
  Mouse = 5,
  Hold = 6
};

enum class MouseGesture : uint8_t {
  Click = 1,
  DoubleClick = 2,
  RightClick = 3,
  Tap = 4,
  Press = 5,
  Release = 6
};

constexpr size_t EventRecordBytes = 4;
// A longer wait becomes several records.
constexpr uint32_t MaxRecordWaitMs = 0xFFFF;
// What the harness holds, the end record included.
constexpr size_t MaxEventRecords = 2047;

}  // namespace script
