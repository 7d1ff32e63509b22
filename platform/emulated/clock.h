// The emulated PC's time. In tests it is virtual: it moves only when the program waits (a delay,
// the double-click pause) or a script says so, and the BIOS tick count at 0040:006C follows it
// at pc::TimerClockHz / 65536 ticks per second, wrapping at midnight as the BIOS does.
//
// Things that happen while the program waits (a button released 10 ms into a double-click pause)
// are scheduled for a time with At(); AdvanceMs runs each one when the time passes it, in order
// of time and, for the same time, of scheduling, with NowMs() at its time.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace emulated {

class Memory;

class Clock {
 public:
  explicit Clock(Memory& memory);

  uint64_t NowMs() const { return nowMs_; }
  void AdvanceMs(uint64_t ms);
  // Sets the time of day, as at start or for a test of the midnight wrap. Scheduled actions are
  // not run by it; they wait for an AdvanceMs that passes their time.
  void SetMs(uint64_t ms);

  // Runs `action` when the clock reaches `ms`; one scheduled for the present or the past runs at
  // the next AdvanceMs, even by 0. An action may schedule further ones.
  void At(uint64_t ms, std::function<void()> action);
  // The time of the earliest action still to run, if any.
  std::optional<uint64_t> NextScheduledMs() const;

  // A wait of the program (the BIOS wait of INT 15h 86h). In tests the time just passes; the
  // terminal puts a waiter in that lets the real time pass, keeping the screen and input going.
  using Waiter = std::function<void(uint64_t ms)>;
  void SetWaiter(Waiter waiter) { waiter_ = std::move(waiter); }
  void Wait(uint64_t ms);

 private:
  void MoveTo(uint64_t ms);
  void UpdateTickCount();

  Memory& memory_;
  uint64_t nowMs_ = 0;
  std::multimap<uint64_t, std::function<void()>> scheduled_;
  Waiter waiter_;
};

}  // namespace emulated
