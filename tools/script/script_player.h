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

class ScriptPlayer {
 public:
  // More than the slow double-click wait and its 200 ms of slack since the last button event.
  static constexpr uint64_t MouseRestMs = 1000;
  // When the buttons change after a click begins, all inside a 100 ms double-click wait.
  static constexpr uint64_t ReleaseAfterMs = 10;
  static constexpr uint64_t SecondPressAfterMs = 30;
  static constexpr uint64_t SecondReleaseAfterMs = 40;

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
  // The button goes down now and then, at each of `changesAfterMs`, up and down by turns.
  void MouseEvent(const script::Event& event, emulated::MouseButton button,
                  std::vector<uint64_t> changesAfterMs);

  emulated::Machine& pc_;
  DumpHandler onDump_;
  std::deque<script::Event> events_;
};

}  // namespace script
