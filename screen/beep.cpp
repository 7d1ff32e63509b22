// Timer channel 2 drives the speaker: control word B6h on port 43h selects channel 2, low byte
// then high byte, square wave, binary; the divisor goes to port 42h; bits 0 (timer gate) and 1
// (speaker data) of port 61h connect it to the speaker.
#include "screen/beep.h"

#include <cstdint>

#include "platform/pc.h"
#include "runtime/delay.h"

namespace screen {

namespace {

constexpr uint16_t Channel2Port = 0x42;
constexpr uint16_t TimerControlPort = 0x43;
constexpr uint16_t SystemControlPort = 0x61;
constexpr uint8_t SpeakerGateBits = 0x03;
constexpr uint8_t Channel2SquareWave = 0xB6;

constexpr uint32_t TimerHz = 1193181;
constexpr uint16_t BeepHz = 2000;
constexpr uint16_t BeepDivisor = uint16_t(TimerHz / BeepHz);  // 596
constexpr uint16_t BeepMs = 100;

}  // namespace

void Beep() {
  uint8_t control = pc::InPort(SystemControlPort);
  // A gate already open means channel 2 is programmed already; only its divisor changes.
  if ((control & SpeakerGateBits) == 0) {
    pc::OutPort(SystemControlPort, uint8_t(control | SpeakerGateBits));
    pc::OutPort(TimerControlPort, Channel2SquareWave);
  }
  pc::OutPort(Channel2Port, uint8_t(BeepDivisor));
  pc::OutPort(Channel2Port, uint8_t(BeepDivisor >> 8));
  runtime::Delay(BeepMs);
  pc::OutPort(SystemControlPort, uint8_t(pc::InPort(SystemControlPort) & ~SpeakerGateBits));
}

}  // namespace screen
