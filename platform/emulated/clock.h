// The emulated PC's time. In tests it is virtual: it moves only when the program waits (a delay,
// the double-click pause) or a script says so, and the BIOS tick count at 0040:006C follows it
// at 1193182 / 65536 ticks per second, wrapping at midnight as the BIOS does.
#pragma once

#include <cstdint>

namespace emulated {

class Memory;

class Clock {
 public:
  explicit Clock(Memory& memory);

  uint64_t NowMs() const { return nowMs_; }
  void AdvanceMs(uint64_t ms);
  // Sets the time of day, as at start or for a test of the midnight wrap.
  void SetMs(uint64_t ms);

 private:
  void UpdateTickCount();

  Memory& memory_;
  uint64_t nowMs_ = 0;
};

}  // namespace emulated
