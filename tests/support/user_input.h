// A user at the emulated PC: actions queued in order and played one at a time, each when the
// program waits for input with the BIOS key buffer empty (the emulated keyboard's feeder).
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
// code page 866 character, an extended key (256 + scan code) the BIOS's character 0 with that
// scan code. Before a mouse action a second goes by with the hand off the mouse, so that the
// reader takes it as a new press and watches it through its double-click wait, during which the
// buttons go down and up on the clock. Between actions time moves only as the program waits;
// while something scheduled on the clock is still to happen (a held button's release), a program
// that asks for input lets the time run on to it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "input/key_code.h"
#include "platform/emulated/machine.h"

namespace test_support {

class UserInput {
 public:
  // The hand off the mouse before a mouse action: more than the slow double-click wait and its
  // 200 ms of slack since the last button event.
  static constexpr uint64_t MouseRestMs = 1000;
  // When the buttons go up and down after a click begins; all inside a 100 ms double-click wait.
  static constexpr uint64_t ReleaseAfterMs = 10;
  static constexpr uint64_t SecondPressAfterMs = 30;
  static constexpr uint64_t SecondReleaseAfterMs = 40;

  explicit UserInput(emulated::Machine& pc) : pc_(pc) {
    pc_.keyboard().SetFeeder([this] { return Feed(); });
  }
  ~UserInput() { pc_.keyboard().SetFeeder(nullptr); }
  UserInput(const UserInput&) = delete;
  UserInput& operator=(const UserInput&) = delete;

  UserInput& Key(input::KeyCode code) { return KeyWithFlags(code, 0); }
  UserInput& AltKey(input::KeyCode code) { return KeyWithFlags(code, emulated::AltDown); }
  UserInput& CtrlKey(input::KeyCode code) { return KeyWithFlags(code, emulated::CtrlDown); }
  UserInput& ShiftKey(input::KeyCode code) { return KeyWithFlags(code, emulated::ShiftLeft); }
  // One key per byte of code page 866.
  UserInput& Type(std::string_view text) {
    for (char c : text)
      Key(uint8_t(c));
    return *this;
  }

  UserInput& Click(uint8_t column, uint8_t row) {
    return Mouse(column, row, emulated::MouseButton::Left, {ReleaseAfterMs});
  }
  UserInput& RightClick(uint8_t column, uint8_t row) {
    return Mouse(column, row, emulated::MouseButton::Right, {ReleaseAfterMs});
  }
  UserInput& DoubleClick(uint8_t column, uint8_t row) {
    return Mouse(column, row, emulated::MouseButton::Left,
                 {ReleaseAfterMs, SecondPressAfterMs, SecondReleaseAfterMs});
  }
  // The left button pressed at the cell and released `ms` later.
  UserInput& Hold(uint8_t column, uint8_t row, uint64_t ms) {
    return Mouse(column, row, emulated::MouseButton::Left, {ms});
  }

  UserInput& Wait(uint64_t ms) {
    return Then([this, ms] { pc_.clock().AdvanceMs(ms); });
  }
  UserInput& CtrlBreak() {
    return Then([this] { pc_.keyboard().PressCtrlBreak(); });
  }

  // Every action played, and nothing of them still to happen on the clock.
  bool Done() const { return actions_.empty() && !pc_.clock().NextScheduledMs(); }

 private:
  UserInput& Then(std::function<void()> action) {
    actions_.push_back(std::move(action));
    return *this;
  }

  UserInput& KeyWithFlags(input::KeyCode code, uint8_t flags) {
    if (code == 0 || code >= input::MouseLeft) throw std::invalid_argument("not a key code");
    return Then([this, code, flags] {
      pc_.keyboard().SetShiftFlags(flags);
      if (code < 256)
        pc_.keyboard().Push(uint8_t(code), 0);
      else
        pc_.keyboard().Push(0, uint8_t(code - 256));
    });
  }

  // The button goes down now and then, at each of `changesAfterMs`, up and down by turns.
  UserInput& Mouse(uint8_t column, uint8_t row, emulated::MouseButton button,
                   std::initializer_list<uint64_t> changesAfterMs) {
    std::vector<uint64_t> changes(changesAfterMs);
    return Then([this, column, row, button, changes] {
      emulated::Clock& clock = pc_.clock();
      clock.AdvanceMs(MouseRestMs);
      emulated::Mouse& mouse = pc_.mouse();
      mouse.MoveToCell(column, row);
      mouse.Press(button);
      uint64_t startMs = clock.NowMs();
      bool down = true;
      for (uint64_t afterMs : changes) {
        down = !down;
        clock.At(startMs + afterMs, [&mouse, button, down] {
          if (down)
            mouse.Press(button);
          else
            mouse.Release(button);
        });
      }
    });
  }

  bool Feed() {
    emulated::Clock& clock = pc_.clock();
    if (auto nextMs = clock.NextScheduledMs()) {
      clock.AdvanceMs(*nextMs > clock.NowMs() ? *nextMs - clock.NowMs() : 0);
      return true;
    }
    if (actions_.empty()) return false;
    // The keys of the last action are let go before the next one.
    pc_.keyboard().SetShiftFlags(0);
    std::function<void()> action = std::move(actions_.front());
    actions_.pop_front();
    action();
    return true;
  }

  emulated::Machine& pc_;
  std::deque<std::function<void()>> actions_;
};

}  // namespace test_support
