// The PC speaker: timer channel 2 (ports 42h, 43h) and the gate bits 0 and 1 of port 61h. A sound
// starts when the gate is open and channel 2 has a full divisor in mode 3, and ends when the
// gate closes; each one that lasts a millisecond or more is recorded with its frequency and its
// length on the clock.
#pragma once

#include <cstdint>
#include <vector>

namespace emulated {

class Clock;

struct Sound {
  uint16_t divisor = 0;
  uint32_t hz = 0;  // pc::TimerClockHz / divisor, rounded
  uint64_t ms = 0;
};

class Speaker {
 public:
  explicit Speaker(Clock& clock);

  uint8_t In(uint16_t port) const;
  void Out(uint16_t port, uint8_t value);
  // True for the ports it answers: 42h, 43h, 61h.
  static bool Owns(uint16_t port);

  const std::vector<Sound>& Sounds() const { return sounds_; }
  bool IsSounding() const;

 private:
  Clock& clock_;
  uint8_t port61_ = 0;
  uint8_t control_ = 0;
  uint16_t divisor_ = 0;
  uint8_t pendingLow_ = 0;  // the low byte of a divisor whose high byte is still to come
  bool lowByteNext_ = true;
  bool divisorComplete_ = false;
  bool sounding_ = false;
  uint64_t startMs_ = 0;
  uint16_t soundDivisor_ = 0;  // the divisor of the sound in progress
  std::vector<Sound> sounds_;
};

}  // namespace emulated
