// A user at the emulated PC for the tests: actions queued in order and played one at a time,
// each when the program waits for input with the BIOS key buffer empty. They are the events of
// kelvorin-sim's scripts, played by its player (tools/script/script_player.h).
//
//   emulated::Machine pc;
//   runtime::Start();
//   input::Start();
//   test_support::UserInput user(pc);
//   user.Key(input::KeyTab).Type("12").Click(10, 5).AltKey(input::KeyHome).Key(input::KeyF10);
//   emulated::RunResult result = pc.Run([&] { ... the form's run ... });
//   EXPECT_TRUE(user.Done());
//
// Once every action is played, a program that still waits ends the run (result.ended false).
// Keys carry the shift flags at 0040:0017 while the program reads them: a character key is its
// code page 866 character with scan code 0, an extended key (256 + scan code) the BIOS's
// character 0 with that scan code.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "input/key_code.h"
#include "platform/emulated/keyboard.h"
#include "platform/emulated/machine.h"
#include "platform/pc_facts.h"
#include "tools/script/script_player.h"

namespace test_support {

class UserInput {
 public:
  explicit UserInput(emulated::Machine& pc) : player_(pc) {}

  UserInput& Key(input::KeyCode code) { return KeyWithFlags(code, 0); }
  UserInput& AltKey(input::KeyCode code) { return KeyWithFlags(code, pc::AltDown); }
  UserInput& CtrlKey(input::KeyCode code) { return KeyWithFlags(code, pc::CtrlDown); }
  UserInput& ShiftKey(input::KeyCode code) { return KeyWithFlags(code, pc::LeftShiftDown); }
  // One key per byte of code page 866.
  UserInput& Type(std::string_view text) {
    for (char c : text)
      Key(uint8_t(c));
    return *this;
  }

  UserInput& Click(uint8_t column, uint8_t row) {
    return At(script::EventKind::Click, column, row);
  }
  UserInput& RightClick(uint8_t column, uint8_t row) {
    return At(script::EventKind::RightClick, column, row);
  }
  UserInput& DoubleClick(uint8_t column, uint8_t row) {
    return At(script::EventKind::DoubleClick, column, row);
  }
  // The left button pressed at the cell and released `ms` later.
  UserInput& Hold(uint8_t column, uint8_t row, uint64_t ms) {
    At(script::EventKind::Press, column, row);
    Wait(ms);
    return Play(Event(script::EventKind::Release));
  }
  UserInput& Wait(uint64_t ms) {
    script::Event event = Event(script::EventKind::Wait);
    event.waitMs = uint32_t(ms);
    return Play(event);
  }
  UserInput& CtrlBreak() { return Play(Event(script::EventKind::CtrlBreak)); }

  // Every action played, and nothing of them still to happen on the clock.
  bool Done() const { return player_.Done(); }

 private:
  static script::Event Event(script::EventKind kind) {
    script::Event event;
    event.kind = kind;
    return event;
  }

  UserInput& Play(const script::Event& event) {
    player_.Play(event);
    return *this;
  }

  UserInput& At(script::EventKind kind, uint8_t column, uint8_t row) {
    script::Event event = Event(kind);
    event.column = column;
    event.row = row;
    return Play(event);
  }

  UserInput& KeyWithFlags(input::KeyCode code, uint8_t flags) {
    if (code == 0 || code >= input::MouseLeft) throw std::invalid_argument("not a key code");
    emulated::Keystroke key = code < 256 ? emulated::Keystroke{uint8_t(code), 0, flags}
                                         : emulated::Keystroke{0, uint8_t(code - 256), flags};
    script::Event event = Event(script::EventKind::Key);
    event.key = key;
    return Play(event);
  }

  script::ScriptPlayer player_;
};

}  // namespace test_support
