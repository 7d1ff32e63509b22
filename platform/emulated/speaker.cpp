// The PC speaker as the program drives it: control word B6h on port 43h (channel 2, low then
// high byte, mode 3, binary), the divisor on port 42h, and the gate (bit 0, timer gate; bit 1,
// speaker data) on port 61h. A sound lasts from the moment all three are in place until the gate
// closes, channel 2 gets a new control word, or a new divisor takes effect with its high byte.
#include "platform/emulated/speaker.h"

#include "platform/emulated/clock.h"
#include "platform/pc_facts.h"

namespace emulated {

namespace {

constexpr uint8_t ChannelSelectMask = 0xC0;
constexpr uint8_t Channel2Select = 0x80;

uint32_t HzOf(uint16_t divisor) {
  uint32_t counts = divisor == 0 ? 0x10000 : divisor;  // 0 counts as 65536, as the timer does
  return (pc::TimerClockHz + counts / 2) / counts;
}

}  // namespace

Speaker::Speaker(Clock& clock) : clock_(clock) {}

bool Speaker::Owns(uint16_t port) {
  return port == pc::TimerChannel2Port || port == pc::TimerControlPort ||
         port == pc::SystemControlPort;
}

uint8_t Speaker::In(uint16_t port) const {
  return port == pc::SystemControlPort ? port61_ : 0xFF;
}

void Speaker::Out(uint16_t port, uint8_t value) {
  if (port == pc::SystemControlPort) {
    port61_ = value;
  } else if (port == pc::TimerControlPort) {
    if ((value & ChannelSelectMask) != Channel2Select) return;  // another channel's business
    control_ = value;
    lowByteNext_ = true;
    divisorComplete_ = false;  // the counter stops until a new count is loaded
  } else if (port == pc::TimerChannel2Port) {
    // The low byte waits for the high one; until then the count in effect runs on.
    if (lowByteNext_) {
      pendingLow_ = value;
    } else {
      divisor_ = uint16_t(pendingLow_ | (value << 8));
      divisorComplete_ = true;
    }
    lowByteNext_ = !lowByteNext_;
  }
  bool sounding = (port61_ & pc::SpeakerGateBits) == pc::SpeakerGateBits &&
                  control_ == pc::TimerChannel2SquareWave && divisorComplete_;
  bool retuned = sounding && sounding_ && divisor_ != soundDivisor_;
  // A sound that ends within the millisecond it started in is not heard: opening the gate over a
  // divisor left from before and then reprogramming the channel is one step of starting a tone.
  if (sounding_ && (!sounding || retuned) && clock_.NowMs() != startMs_) {
    sounds_.push_back({soundDivisor_, HzOf(soundDivisor_), clock_.NowMs() - startMs_});
  }
  if (sounding && (!sounding_ || retuned)) {
    startMs_ = clock_.NowMs();
    soundDivisor_ = divisor_;
  }
  sounding_ = sounding;
}

bool Speaker::IsSounding() const {
  return sounding_;
}

}  // namespace emulated
