// Timer channel 2 drives the speaker: control word B6h on port 43h selects channel 2, low byte
// then high byte, square wave, binary; the divisor goes to port 42h; bits 0 (timer gate) and 1
// (speaker data) of port 61h connect it to the speaker.
#include "runtime/tone.h"

#include <cstdint>

#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/delay.h"

namespace runtime {

void Tone(uint16_t hz, uint16_t ms) {
  uint16_t divisor = uint16_t(pc::TimerClockHz / hz);
  uint8_t control = pc::InPort(pc::SystemControlPort);
  // A gate already open means channel 2 is programmed already; only its divisor changes.
  if ((control & pc::SpeakerGateBits) == 0) {
    pc::OutPort(pc::SystemControlPort, uint8_t(control | pc::SpeakerGateBits));
    pc::OutPort(pc::TimerControlPort, pc::TimerChannel2SquareWave);
  }
  pc::OutPort(pc::TimerChannel2Port, uint8_t(divisor));
  pc::OutPort(pc::TimerChannel2Port, uint8_t(divisor >> 8));
  Delay(ms);
  pc::OutPort(pc::SystemControlPort,
              uint8_t(pc::InPort(pc::SystemControlPort) & ~pc::SpeakerGateBits));
}

}  // namespace runtime
