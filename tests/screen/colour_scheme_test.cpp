// The colour scheme's two columns, the shell's colour setting, and the beep on the speaker.
#include "screen/colour_scheme.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "runtime/runtime.h"
#include "screen/beep.h"
#include "screen/display_info.h"

namespace {

// A plain copy of everything a colour scheme answers, so that a whole scheme can be compared at
// once and a test can state what changed as an edit of a known one.
struct Scheme {
  std::array<uint8_t, 12> colours;
  std::array<uint16_t, 8> keys;
  std::array<uint8_t, 4> marks;
};

// Both columns of the scheme have the same keys; they differ in colours and in the first two
// marks.
constexpr std::array<uint16_t, 8> SchemeKeys = {354, 364, 319, 324, 27, 32, 276, 278};

const Scheme ColourScheme = {
    {0x4C, 0x4F, 0x4E, 0x43, 0x17, 0x1E, 0x1B, 0x4E, 0x4F, 0x1E, 0x1F, 0x17},
    SchemeKeys,
    {0x00, 0x00, 0xFB, 0x20},
};
const Scheme MonochromeScheme = {
    {0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x70, 0x07, 0x0F, 0x0F, 0x70, 0x08},
    SchemeKeys,
    {0x10, 0x11, 0xFB, 0x20},  // ► ◄ √ and a space
};

// The scheme numbers its entries from 1 and the arrays from 0, so Colour(3) ends up in colours[2].
Scheme Read(const screen::ColourScheme& scheme) {
  Scheme read{};
  for (uint8_t n = 1; n <= 12; ++n)
    read.colours[n - 1] = scheme.Colour(n);
  for (uint8_t n = 1; n <= 8; ++n)
    read.keys[n - 1] = scheme.Key(n);
  for (uint8_t n = 1; n <= 4; ++n)
    read.marks[n - 1] = scheme.MarkChar(n);
  return read;
}

// The three groups are compared one by one, so that a failure tells which of them is wrong.
void ExpectScheme(const Scheme& actual, const Scheme& expected) {
  EXPECT_EQ(actual.colours, expected.colours);
  EXPECT_EQ(actual.keys, expected.keys);
  EXPECT_EQ(actual.marks, expected.marks);
}

// The order matters: the scheme's column follows the display, so detection comes before it. The
// callers build their Machine first, because detection has to find a PC to look at.
void StartScheme() {
  runtime::Start();
  screen::StartDisplayDetection();
  screen::StartColourScheme();
}

// The expected scheme is a pointer to one of the two constants above, which outlive the cases.
struct SchemeCase {
  std::string name;
  emulated::Profile profile;
  const Scheme* expected;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const SchemeCase& c, std::ostream* out) {
  *out << c.name;
}

// Just the mode differs from the Vga profile, so this case shows that the mode alone can turn the
// scheme monochrome.
emulated::Profile VgaInMode2() {
  emulated::Profile profile = emulated::Profile::Vga();
  profile.videoMode = 2;
  return profile;
}

std::vector<SchemeCase> SchemeCases() {
  using emulated::Profile;
  return {
      {"Vga", Profile::Vga(), &ColourScheme},
      {"Cga", Profile::Cga(), &ColourScheme},
      {"Mda", Profile::Mda(), &MonochromeScheme},
      {"VgaMono", Profile::VgaMono(), &MonochromeScheme},
      {"EgaMonoOld", Profile::EgaMonoOld(), &MonochromeScheme},
      // A colour monitor showing grey text counts as monochrome.
      {"VgaGreyMode2", VgaInMode2(), &MonochromeScheme},
  };
}

class SchemeColumns : public testing::TestWithParam<SchemeCase> {};

TEST_P(SchemeColumns, FollowTheDisplaysColour) {
  emulated::Machine pc{GetParam().profile};
  StartScheme();
  ExpectScheme(Read(*screen::MainColourScheme), *GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Profiles, SchemeColumns, testing::ValuesIn(SchemeCases()),
                         [](const auto& info) { return info.param.name; });

TEST(ColourScheme, SetSchemeColoursPutsTheThirdIntoColour4AndTheFourthIntoColour3) {
  emulated::Machine pc;
  StartScheme();
  screen::ColourScheme& scheme = *screen::MainColourScheme;

  scheme.SetSchemeColours(0x01, 0x02, 0x03, 0x04);
  // Starting from the whole colour scheme also checks that the other eight colours, the keys and
  // the marks stay as they were. With arguments 1 to 4, colours 3 and 4 come out as 04h and 03h.
  Scheme expected = ColourScheme;
  expected.colours[0] = 0x01;
  expected.colours[1] = 0x02;
  expected.colours[2] = 0x04;
  expected.colours[3] = 0x03;
  ExpectScheme(Read(scheme), expected);

  // The shell's call at start.
  scheme.SetSchemeColours(0x1F, 0x17, 0x1E, 0x1E);
  EXPECT_EQ(scheme.Colour(1), 0x1F);
  EXPECT_EQ(scheme.Colour(2), 0x17);
  EXPECT_EQ(scheme.Colour(3), 0x1E);
  EXPECT_EQ(scheme.Colour(4), 0x1E);
}

TEST(ColourScheme, SetMarkCharsSetsThemInOrder) {
  emulated::Machine pc;
  StartScheme();
  screen::MainColourScheme->SetMarkChars('a', 'b', 'c', 'd');
  Scheme expected = ColourScheme;
  expected.marks = {'a', 'b', 'c', 'd'};
  ExpectScheme(Read(*screen::MainColourScheme), expected);
}

// The division gives 596.59 and drops the fraction, so the tone is slightly above 2000 Hz.
constexpr uint16_t BeepDivisor = 596;  // 1193182 div 2000

// Both control words used here select channel 2 with its divisor sent low byte first, so the order
// of the writes is fixed: 1193 is 04A9h and goes out as A9h, then 04h.
void ProgramChannel2(uint8_t control, uint16_t divisor) {
  pc::OutPort(pc::TimerControlPort, control);
  pc::OutPort(pc::TimerChannel2Port, uint8_t(divisor));
  pc::OutPort(pc::TimerChannel2Port, uint8_t(divisor >> 8));
}

TEST(Beep, Sounds2000HzFor100MsAndClosesTheGate) {
  emulated::Machine pc;
  // Bits 0 and 1, the timer gate and the speaker data, are clear in 30h, so the beep starts with
  // the gate closed and must restore exactly this value.
  pc::OutPort(pc::SystemControlPort, 0x30);  // other bits of the port stay as they are
  uint64_t startMs = pc.clock().NowMs();
  screen::Beep();

  ASSERT_EQ(pc.speaker().Sounds().size(), 1u);
  EXPECT_EQ(pc.speaker().Sounds()[0].divisor, BeepDivisor);
  // 1193182 / 596 is 2001.98, reported rounded.
  EXPECT_EQ(pc.speaker().Sounds()[0].hz, 2002u);  // the timer's 1193182 Hz over 596
  EXPECT_EQ(pc.speaker().Sounds()[0].ms, 100u);
  EXPECT_EQ(pc.clock().NowMs() - startMs, 100u);
  EXPECT_FALSE(pc.speaker().IsSounding());
  EXPECT_EQ(pc::InPort(pc::SystemControlPort), 0x30);

  // A second beep finds the gate closed again and sounds the same.
  screen::Beep();
  ASSERT_EQ(pc.speaker().Sounds().size(), 2u);
  EXPECT_EQ(pc.speaker().Sounds()[1].divisor, BeepDivisor);
  EXPECT_EQ(pc.speaker().Sounds()[1].ms, 100u);
}

TEST(Beep, WithTheGateOpenOnlyTheDivisorChanges) {
  emulated::Machine pc;
  // A tone of 1000 Hz already sounding: the beep takes over channel 2's divisor.
  pc::OutPort(pc::SystemControlPort, 0x03);
  // The gate is already open, so the tone begins with this programming and is cut off by the beep
  // after 40 ms.
  ProgramChannel2(0xB6, 1193);
  pc.clock().AdvanceMs(40);
  screen::Beep();

  ASSERT_EQ(pc.speaker().Sounds().size(), 2u);
  EXPECT_EQ(pc.speaker().Sounds()[0].divisor, 1193);
  EXPECT_EQ(pc.speaker().Sounds()[0].ms, 40u);
  EXPECT_EQ(pc.speaker().Sounds()[1].divisor, BeepDivisor);
  EXPECT_EQ(pc.speaker().Sounds()[1].ms, 100u);
  // The gate ends up closed although it was open before: the beep does not bring the earlier tone
  // back.
  EXPECT_EQ(pc::InPort(pc::SystemControlPort) & 0x03, 0);
}

TEST(Beep, AnOpenGateKeepsTheChannelsModeAndAHalfOpenOneStaysSilent) {
  struct {
    const char* name;
    uint8_t gate;
    uint8_t control;
  } const cases[] = {
      // Channel 2 left as a rate generator: no control word is written, so no square wave.
      {"open, mode 2", 0x03, 0xB4},
      // Only the timer gate open: the gate is not opened further, nothing sounds.
      {"timer gate only", 0x01, 0xB6},
      {"speaker data only", 0x02, 0xB6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new machine for each case keeps the sounds, the clock and the ports of one case out of the
    // next.
    emulated::Machine pc;
    ProgramChannel2(c.control, 1193);
    pc::OutPort(pc::SystemControlPort, c.gate);
    uint64_t startMs = pc.clock().NowMs();
    screen::Beep();
    // Silent or not, the beep still takes its 100 ms and leaves both gate bits clear.
    EXPECT_TRUE(pc.speaker().Sounds().empty());
    EXPECT_EQ(pc.clock().NowMs() - startMs, 100u);
    EXPECT_EQ(pc::InPort(pc::SystemControlPort) & 0x03, 0);
  }
}

}  // namespace
