// Timer channel 2 drives the speaker: control word B6h on port 43h selects channel 2, low byte
// then high byte, square wave, binary; the divisor goes to port 42h; bits 0 (timer gate) and 1
// (speaker data) of port 61h connect it to the speaker.
#include "runtime/tone.h"

#include <cstdint>

#include "platform/pc.h"
#include "runtime/delay.h"

namespace runtime {

namespace {

constexpr uint16_t Channel2Port = 0x42;
constexpr uint16_t TimerControlPort = 0x43;
constexpr uint16_t SystemControlPort = 0x61;
constexpr uint8_t SpeakerGateBits = 0x03;
constexpr uint8_t Channel2SquareWave = 0xB6;

constexpr uint32_t TimerHz = 1193181;

}  // namespace

void Tone(uint16_t hz, uint16_t ms) {
  uint16_t divisor = uint16_t(TimerHz / hz);
  uint8_t control = pc::InPort(SystemControlPort);
  // A gate already open means channel 2 is programmed already; only its divisor changes.
  if ((control & SpeakerGateBits) == 0) {
    pc::OutPort(SystemControlPort, uint8_t(control | SpeakerGateBits));
    pc::OutPort(TimerControlPort, Channel2SquareWave);
  }
  pc::OutPort(Channel2Port, uint8_t(divisor));
  pc::OutPort(Channel2Port, uint8_t(divisor >> 8));
  Delay(ms);
  pc::OutPort(SystemControlPort, uint8_t(pc::InPort(SystemControlPort) & ~SpeakerGateBits));
}

}  // namespace runtime
