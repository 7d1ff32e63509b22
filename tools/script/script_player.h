// A user at the emulated PC, playing the events of a script (tools/script/script.h) one at a
// time, each when the program waits for input with the BIOS key buffer empty: it is the emulated
// keyboard's feeder. kelvorin-sim plays its scripts with it, and the tests their users.
//
// A key is pushed with its shift flags held at 0040:0017 while the program reads it. Before a
// mouse event a second goes by with the hand off the mouse, so that the key reader takes it as a
// new press and watches it through its double-click wait, during which the button goes up (and,
// for a double click, down and up again) on the clock. `press` holds the left button down for
// the waits that follow it, up to its `release`. A `dump` calls the dump handler with the screen as
// the program left it waiting. Once every event is played, a program that still waits ends the run
// (RunResult::ended false).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "platform/emulated/machine.h"
#include "tools/script/script.h"

namespace script {

// One mouse event of a script (click, dclick, rclick, tap, press) on the PC, as the player plays
// it: the rest, the pointer to the cell, the press, and the rest of the gesture on the clock; a
// press is held `holdMs`.
void PlayMouseEvent(emulated::Machine& pc, EventKind kind, uint8_t column, uint8_t row,
                    uint64_t holdMs = 0);

class ScriptPlayer {
 public:
  using DumpHandler = std::function<void()>;

  ScriptPlayer(emulated::Machine& pc, DumpHandler onDump = {});
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  ScriptPlayer& Play(const script::Event& event);
  ScriptPlayer& Play(const std::vector<script::Event>& events);

  // Every event played, and nothing of them still to happen on the clock.
  bool Done() const;

 private:
  bool Feed();
  void Perform(const script::Event& event);
  uint64_t HoldMs();

  emulated::Machine& pc_;
  DumpHandler onDump_;
  std::deque<script::Event> events_;
};

}  // namespace script
