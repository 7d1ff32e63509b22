// Display detection on each kind of emulated PC, and the display combination codes one by one.
#include "screen/display_info.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/pc_facts.h"
#include "runtime/runtime.h"

namespace {

// The profile is taken by value, so the edits stay in this copy. Rows is written even when the
// argument is left out: a call that names only a mode gets 25 rows, whatever the profile held
// before.
emulated::Profile With(emulated::Profile profile, uint8_t videoMode, uint8_t rows = 25) {
  profile.videoMode = videoMode;
  profile.rows = rows;
  return profile;
}

// An EGA whose BIOS leaves the display combination call unanswered. The "EgaOld" case expects the
// same kind, segment and colour from it as the plain "Ega" case, so detection has to reach them by
// another call.
emulated::Profile EgaWithoutCombinationCall() {
  emulated::Profile profile = emulated::Profile::Ega();
  profile.displayCombinationCall = false;
  return profile;
}

// The profile is the input and the fields after it are what detection must report. The expected
// video mode has no field, since the test takes it from the profile. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct DetectionCase {
  std::string name;
  emulated::Profile profile;
  uint8_t kind;
  uint16_t segment;
  uint8_t rows;
  // Not fixed by the kind or the segment: "VgaGreyMode2" is a VgaColourDisplay without colour, and
  // "McgaMono" has no colour although it uses the colour segment.
  bool colour;
};

// Names the case in a failure instead of dumping its bytes.
void PrintTo(const DetectionCase& c, std::ostream* out) {
  *out << c.name;
}

std::vector<DetectionCase> DetectionCases() {
  using emulated::Profile;
  return {
      {"Vga", Profile::Vga(), screen::VgaColourDisplay, pc::ColourVideoSegment, 25, true},
      {"VgaMono", Profile::VgaMono(), screen::VgaMonoDisplay, pc::MonochromeVideoSegment, 25,
       false},
      {"Ega", Profile::Ega(), screen::EgaColourDisplay, pc::ColourVideoSegment, 25, true},
      {"EgaMono", Profile::EgaMono(), screen::EgaMonoDisplay, pc::MonochromeVideoSegment, 25,
       false},
      // Found by the EGA information call alone.
      {"EgaMonoOld", Profile::EgaMonoOld(), screen::EgaMonoDisplay, pc::MonochromeVideoSegment, 25,
       false},
      {"EgaOld", EgaWithoutCombinationCall(), screen::EgaColourDisplay, pc::ColourVideoSegment, 25,
       true},
      {"Mcga", Profile::Mcga(), screen::McgaColourDisplay, pc::ColourVideoSegment, 25, true},
      {"McgaMono", emulated::Profile::McgaMono(), screen::McgaMonoDisplay, pc::ColourVideoSegment,
       25, false},
      // Neither call answers: the equipment list's initial mode decides.
      {"Cga", Profile::Cga(), screen::CgaDisplay, pc::ColourVideoSegment, 25, true},
      {"Mda", Profile::Mda(), screen::MdaDisplay, pc::MonochromeVideoSegment, 25, false},
      {"VgaGreyMode2", With(Profile::Vga(), 2), screen::VgaColourDisplay, pc::ColourVideoSegment,
       25, false},
      {"Vga40Columns", With(Profile::Vga(), 1), screen::VgaColourDisplay, pc::ColourVideoSegment,
       25, true},
      {"Vga43Rows", With(Profile::Vga(), 3, 43), screen::VgaColourDisplay, pc::ColourVideoSegment,
       43, true},
      {"Vga50Rows", With(Profile::Vga(), 3, 50), screen::VgaColourDisplay, pc::ColourVideoSegment,
       50, true},
      {"EgaMono43Rows", With(Profile::EgaMono(), 7, 43), screen::EgaMonoDisplay,
       pc::MonochromeVideoSegment, 43, false},
      {"CgaGreyMode2", With(Profile::Cga(), 2), screen::CgaDisplay, pc::ColourVideoSegment, 25,
       false},
  };
}

class Detection : public testing::TestWithParam<DetectionCase> {};

TEST_P(Detection, FindsKindSegmentSizeAndColour) {
  const DetectionCase& expected = GetParam();
  // The machine has to exist before the runtime starts, and detection runs last; MainDisplay is
  // read only after that.
  emulated::Machine pc{expected.profile};
  runtime::Start();
  screen::StartDisplayDetection();
  const screen::DisplayInfo& display = *screen::MainDisplay;

  EXPECT_EQ(display.AdapterKind(), expected.kind);
  EXPECT_EQ(display.VideoBase(), pc::MakeFar(expected.segment, 0));
  // Holds for "Vga40Columns" too: its mode 1 must come back from VideoMode(), yet the width stays
  // 80.
  EXPECT_EQ(display.Columns(), 80);
  EXPECT_EQ(display.Rows(), expected.rows);
  EXPECT_EQ(display.IsColour(), expected.colour);
  EXPECT_EQ(display.VideoMode(), expected.profile.videoMode);
  // The screen layer draws where the adapter shows.
  EXPECT_EQ(display.VideoBase(), pc.VideoBase());
}

INSTANTIATE_TEST_SUITE_P(Profiles, Detection, testing::ValuesIn(DetectionCases()),
                         [](const auto& info) { return info.param.name; });

TEST(DisplayInfo, AsksTheModeAnewButKeepsTheSegmentOfTheStart) {
  emulated::Machine pc;
  runtime::Start();
  screen::StartDisplayDetection();
  // Written straight into the BIOS variable with no second detection, so a changed answer can only
  // come from reading the mode again.
  pc.memory().SetBios(pc::BiosVideoMode, 2);
  EXPECT_EQ(screen::MainDisplay->VideoMode(), 2);
  EXPECT_FALSE(screen::MainDisplay->IsColour());
  // Mode 7 belongs to monochrome adapters, but the segment stays the colour one found at the
  // start. Colour returns as well, because the mode is no longer 2 and the monitor found at the
  // start was not monochrome.
  pc.memory().SetBios(pc::BiosVideoMode, 7);
  EXPECT_EQ(screen::MainDisplay->VideoBase(), pc::MakeFar(pc::ColourVideoSegment, 0));
  EXPECT_TRUE(screen::MainDisplay->IsColour());
}

// A BIOS that answers the display combination call with one code, and passes everything else on
// to the emulated VGA BIOS.
uint8_t answeredDisplayCode = 0;

// The whole of AX is compared, so function 1Ah with another AL is passed on too, by returning
// false. AL = 1Ah tells the caller that the call is supported, and BL carries the code of the
// active display.
bool CombinationAnswer(pc::Regs& regs) {
  if (regs.ax != 0x1A00) return false;
  regs.SetAL(0x1A);
  regs.SetBL(answeredDisplayCode);
  return true;
}

TEST(DisplayInfo, DisplayCombinationCodesGiveTheirKinds) {
  // No display still counts as colour: only a monochrome monitor or mode 2 says otherwise.
  struct {
    uint8_t code;
    uint8_t kind;
    bool colour;
  } const cases[] = {
      {0x00, screen::NoDisplay, true},         {0x01, screen::MdaDisplay, false},
      {0x02, screen::CgaDisplay, true},        {0x03, screen::CgaDisplay, true},
      {0x04, screen::EgaColourDisplay, true},  {0x05, screen::EgaMonoDisplay, false},
      {0x06, screen::CgaDisplay, true},        {0x07, screen::VgaMonoDisplay, false},
      {0x08, screen::VgaColourDisplay, true},  {0x09, screen::CgaDisplay, true},
      {0x0A, screen::McgaColourDisplay, true}, {0x0B, screen::McgaMonoDisplay, false},
      {0x0C, screen::McgaColourDisplay, true}, {0x0D, screen::CgaDisplay, true},
      {0xFF, screen::CgaDisplay, true},
  };
  // Each code gets a fresh machine, so the handler is always chained to that machine's own BIOS
  // entry and not to the handler of the previous round.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "display code " << int(c.code));
    emulated::Machine pc;
    runtime::Start();
    // The handler is a plain function and captures nothing, so the code reaches it through this
    // variable, which must be set before detection makes the call.
    answeredDisplayCode = c.code;
    pc.memory().SetVector(
        pc::VideoBiosVector,
        pc::BindHandlerEntry(0, &CombinationAnswer, pc.memory().Vector(pc::VideoBiosVector)));
    screen::StartDisplayDetection();
    EXPECT_EQ(screen::MainDisplay->AdapterKind(), c.kind);
    EXPECT_EQ(screen::MainDisplay->IsColour(), c.colour);
  }
}

}  // namespace
