// The speaker on ports 42h, 43h and 61h: which sequences of port writes and waits make a sound,
// and what is recorded of it.
#include <gtest/gtest.h>

#include <vector>

#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"

namespace {

// A port write, or a wait when `port` is 0.
struct Step {
  // 0 marks a wait, so a write to port 0 cannot be a step.
  uint16_t port;
  uint8_t value;
  uint16_t waitMs = 0;
};

Step Out(uint16_t port, uint8_t value) {
  return {port, value};
}
Step Wait(uint16_t ms) {
  return {0, 0, ms};
}

// The parts of a recorded sound that the cases compare; a vector of these can be checked in one
// EXPECT_EQ.
struct Heard {
  uint16_t divisor;
  uint32_t hz;
  uint64_t ms;
  friend bool operator==(const Heard&, const Heard&) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Heard;
// a failed comparison then prints readable fields.
void PrintTo(const Heard& heard, std::ostream* out) {
  *out << "{divisor " << heard.divisor << ", " << heard.hz << " Hz, " << heard.ms << " ms}";
}

TEST(Speaker, SoundsFromTheirPortWrites) {
  // 1193 (04A9h) is 1000 Hz, 596 (0254h) 2002 Hz; a divisor of 0 counts 65536, 18 Hz.
  struct {
    const char* name;
    // Control word B6h selects channel 2, low byte then high byte, square wave. So A9h followed by
    // 04h loads 04A9h, which is 1193. B4h differs in the mode, and 36h and 74h address channels 0
    // and 1.
    std::vector<Step> steps;
    // In the order the sounds ended. A tone lasts until its successor is complete: in the case of
    // the new divisor, the 7 ms between its low and high bytes still belong to the old tone, hence
    // 40 + 7 = 47 ms.
    std::vector<Heard> heard;
  } const cases[] = {
      {"gate, control word, divisor",
       {Out(0x61, 0x03), Out(0x43, 0xB6), Out(0x42, 0xA9), Out(0x42, 0x04), Wait(250),
        Out(0x61, 0x00)},
       {{1193, 1000, 250}}},
      {"channel first, then the gate",
       {Out(0x43, 0xB6), Out(0x42, 0x54), Out(0x42, 0x02), Wait(10), Out(0x61, 0x03), Wait(100),
        Out(0x61, 0x00)},
       {{596, 2002, 100}}},
      {"divisor 0",
       {Out(0x43, 0xB6), Out(0x42, 0x00), Out(0x42, 0x00), Out(0x61, 0x03), Wait(5),
        Out(0x61, 0x00)},
       {{0, 18, 5}}},
      {"half a divisor is silent until the high byte",
       {Out(0x61, 0x03), Out(0x43, 0xB6), Out(0x42, 0xA9), Wait(30), Out(0x42, 0x04), Wait(20),
        Out(0x61, 0x00)},
       {{1193, 1000, 20}}},
      {"a new divisor ends one sound and starts the next",
       {Out(0x61, 0x03), Out(0x43, 0xB6), Out(0x42, 0xA9), Out(0x42, 0x04), Wait(40),
        Out(0x42, 0x54), Wait(7), Out(0x42, 0x02), Wait(60), Out(0x61, 0x00)},
       {{1193, 1000, 47}, {596, 2002, 60}}},
      {"the same divisor again is the same sound",
       {Out(0x61, 0x03), Out(0x43, 0xB6), Out(0x42, 0xA9), Out(0x42, 0x04), Wait(40),
        Out(0x42, 0xA9), Out(0x42, 0x04), Wait(10), Out(0x61, 0x00)},
       {{1193, 1000, 50}}},
      {"a new control word stops the tone until the divisor is loaded",
       {Out(0x61, 0x03), Out(0x43, 0xB6), Out(0x42, 0xA9), Out(0x42, 0x04), Wait(40),
        Out(0x43, 0xB6), Wait(5), Out(0x42, 0x54), Out(0x42, 0x02), Wait(10), Out(0x61, 0x00)},
       {{1193, 1000, 40}, {596, 2002, 10}}},
      {"the other channels are not the speaker's",
       {Out(0x61, 0x03), Out(0x43, 0xB6), Out(0x42, 0xA9), Out(0x42, 0x04), Wait(40),
        Out(0x43, 0x36), Out(0x43, 0x74), Wait(10), Out(0x61, 0x00)},
       {{1193, 1000, 50}}},
      {"the other bits of port 61h leave the sound alone",
       {Out(0x61, 0x03), Out(0x43, 0xB6), Out(0x42, 0xA9), Out(0x42, 0x04), Wait(40),
        Out(0x61, 0x33), Wait(10), Out(0x61, 0x30)},
       {{1193, 1000, 50}}},
      {"only the timer gate",
       {Out(0x61, 0x01), Out(0x43, 0xB6), Out(0x42, 0xA9), Out(0x42, 0x04), Wait(40),
        Out(0x61, 0x00)},
       {}},
      {"only the speaker data bit",
       {Out(0x61, 0x02), Out(0x43, 0xB6), Out(0x42, 0xA9), Out(0x42, 0x04), Wait(40),
        Out(0x61, 0x00)},
       {}},
      {"not the square wave",
       {Out(0x61, 0x03), Out(0x43, 0xB4), Out(0x42, 0xA9), Out(0x42, 0x04), Wait(40),
        Out(0x61, 0x00)},
       {}},
      {"the gate opened and closed within a millisecond",
       {Out(0x43, 0xB6), Out(0x42, 0xA9), Out(0x42, 0x04), Out(0x61, 0x03), Out(0x61, 0x00)},
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new machine for each case, so that no divisor, gate or recorded sound carries over.
    emulated::Machine pc;
    for (const Step& step : c.steps) {
      if (step.port == 0) {
        // The cases count on time passing only here: port writes take none, so a gate opened and
        // closed with no wait between leaves nothing to record.
        pc.clock().AdvanceMs(step.waitMs);
      } else {
        pc::OutPort(step.port, step.value);
      }
    }
    std::vector<Heard> heard;
    for (const emulated::Sound& sound : pc.speaker().Sounds()) {
      heard.push_back({sound.divisor, sound.hz, sound.ms});
    }
    EXPECT_EQ(heard, c.heard);
    // Each case ends by clearing both low bits of port 61h, so silence is due even where no sound
    // was recorded.
    EXPECT_FALSE(pc.speaker().IsSounding());
  }
}

TEST(Speaker, IsSoundingWhileTheGateIsOpen) {
  emulated::Machine pc;
  pc::OutPort(pc::TimerControlPort, 0xB6);
  pc::OutPort(pc::TimerChannel2Port, 0xA9);
  pc::OutPort(pc::TimerChannel2Port, 0x04);
  // The divisor is loaded, but the channel is not heard before the gate opens.
  EXPECT_FALSE(pc.speaker().IsSounding());
  // Bit 0 gates the timer channel and bit 1 lets its output through to the speaker; a tone needs
  // both.
  pc::OutPort(pc::SystemControlPort, 0x03);
  EXPECT_TRUE(pc.speaker().IsSounding());
  EXPECT_TRUE(pc.speaker().Sounds().empty());  // recorded when it ends
  // Without this wait the sound would have no length and would not be recorded.
  pc.clock().AdvanceMs(3);
  pc::OutPort(pc::SystemControlPort, 0x00);
  EXPECT_FALSE(pc.speaker().IsSounding());
  EXPECT_EQ(pc.speaker().Sounds().size(), 1u);
}

TEST(Speaker, Port61hReadsBackWhatWasWritten) {
  emulated::Machine pc;
  EXPECT_EQ(pc::InPort(pc::SystemControlPort), 0x00);
  // The bits beyond the two for the speaker have to come back as well, since a program that
  // switches the sound usually reads the port first and writes those bits back unchanged.
  pc::OutPort(pc::SystemControlPort, 0x4F);
  EXPECT_EQ(pc::InPort(pc::SystemControlPort), 0x4F);
  // The timer's ports are written, not read, by the program.
  EXPECT_EQ(pc::InPort(pc::TimerChannel2Port), 0xFF);
  EXPECT_EQ(pc::InPort(pc::TimerControlPort), 0xFF);
}

}  // namespace
