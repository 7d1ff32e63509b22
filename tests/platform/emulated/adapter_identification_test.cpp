// What each profile's BIOS says about its display: INT 10h 1A00h, 12h with BL 10h, 1130h, FEh
// under a multitasker, the equipment list of INT 11h, and the BIOS data area a mode set leaves.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/emulated/memory.h"
#include "platform/pc_facts.h"
#include "tests/support/bios_calls.h"

namespace {

using test_support::Call;

// Boots one emulated PC for each row of a table of adapters and makes the identification calls on
// it, as a program probing for its display would. An empty optional in a row means that the BIOS
// lacks that call; the test then expects the registers to come back as they were sent, so the
// values sent in differ from any real answer. What the calls return is also held against the BIOS
// data area. Two tests outside the table vary a single profile flag instead.
struct EgaAnswer {
  uint8_t bh;  // 0 colour mode, 1 monochrome mode
  uint8_t cl;  // the switch settings
};

// CX and DL of 1130h. The last row counts from 0, so a 25-row screen answers 24.
struct FontAnswer {
  uint16_t charHeight;
  uint8_t lastRow;
};

// The table fills these fields by position, so a new field or a changed order must be carried
// through every row. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
struct AdapterCase {
  std::string name;
  emulated::Profile profile;
  std::optional<uint8_t> displayCode;  // BL of 1A00h, when the BIOS has the call
  std::optional<EgaAnswer> ega;
  std::optional<FontAnswer> font;
  uint16_t equipmentVideo;  // bits 4-5 of the equipment word
  uint16_t crtcPort;
  // Rows * 80 * 2 bytes, rounded up to a multiple of 256 in every row of the table: 43 rows take
  // 6880 (1AE0h), giving 1B00h, and 50 rows take 8000 (1F40h), giving 2000h.
  uint16_t pageBytes;
};

void PrintTo(const AdapterCase& c, std::ostream* out) {
  *out << c.name;
}

// Works on its own copy, so the profile handed in keeps its rows.
emulated::Profile Make(emulated::Profile profile, uint8_t rows) {
  profile.rows = rows;
  return profile;
}

std::vector<AdapterCase> AdapterCases() {
  using emulated::Profile;
  constexpr EgaAnswer Colour = {0, 0x09};
  constexpr EgaAnswer Mono = {1, 0x0B};
  return {
      {"Vga", Profile::Vga(), 0x08, Colour, FontAnswer{16, 24}, 0x00, 0x3D4, 0x1000},
      {"Vga43", Make(Profile::Vga(), 43), 0x08, Colour, FontAnswer{8, 42}, 0x00, 0x3D4, 0x1B00},
      {"Vga50", Make(Profile::Vga(), 50), 0x08, Colour, FontAnswer{8, 49}, 0x00, 0x3D4, 0x2000},
      {"VgaMono", Profile::VgaMono(), 0x07, Mono, FontAnswer{16, 24}, 0x00, 0x3B4, 0x1000},
      {"Ega", Profile::Ega(), 0x04, Colour, FontAnswer{14, 24}, 0x00, 0x3D4, 0x1000},
      {"Ega43", Make(Profile::Ega(), 43), 0x04, Colour, FontAnswer{8, 42}, 0x00, 0x3D4, 0x1B00},
      {"EgaMono", Profile::EgaMono(), 0x05, Mono, FontAnswer{14, 24}, 0x00, 0x3B4, 0x1000},
      {"EgaMonoOld", Profile::EgaMonoOld(), std::nullopt, Mono, FontAnswer{14, 24}, 0x00, 0x3B4,
       0x1000},
      {"Mcga", Profile::Mcga(), 0x0C, std::nullopt, FontAnswer{16, 24}, 0x00, 0x3D4, 0x1000},
      {"McgaMono", emulated::Profile::McgaMono(), 0x0B, std::nullopt, FontAnswer{16, 24}, 0x00,
       0x3D4, 0x1000},
      {"Cga", Profile::Cga(), std::nullopt, std::nullopt, std::nullopt, 0x20, 0x3D4, 0x1000},
      {"Mda", Profile::Mda(), std::nullopt, std::nullopt, std::nullopt, 0x30, 0x3B4, 0x1000},
  };
}

class AdapterIdentification : public testing::TestWithParam<AdapterCase> {};

TEST_P(AdapterIdentification, AnswersAsItsBiosWould) {
  const AdapterCase& expected = GetParam();
  emulated::Machine pc{expected.profile};

  // BX goes in as FFFFh, so that even the 00h expected in BH must have been written by the BIOS.
  pc::Regs combination = Call(pc::VideoBiosVector, {.ax = 0x1A00, .bx = 0xFFFF});
  if (expected.displayCode) {
    EXPECT_EQ(combination.AL(), 0x1A);
    EXPECT_EQ(combination.BL(), *expected.displayCode);
    EXPECT_EQ(combination.BH(), 0x00);  // no second display
  } else {
    EXPECT_EQ(combination.ax, 0x1A00);
    EXPECT_EQ(combination.bx, 0xFFFF);
  }

  // BL is the subfunction on the way in and the memory size on the way out, so 10h still there
  // means no answer.
  pc::Regs ega = Call(pc::VideoBiosVector, {.ax = 0x1200, .bx = 0x0010, .cx = 0xFFFF});
  if (expected.ega) {
    EXPECT_EQ(ega.BH(), expected.ega->bh);
    EXPECT_EQ(ega.BL(), 0x03);  // 256 KB
    EXPECT_EQ(ega.CH(), 0x00);
    EXPECT_EQ(ega.CL(), expected.ega->cl);
  } else {
    EXPECT_EQ(ega.bx, 0x0010);
    EXPECT_EQ(ega.cx, 0xFFFF);
  }

  // BH 0 asks for the font that the vector of INT 1Fh points at, hence the comparison with that
  // vector below.
  pc::Regs font =
      Call(pc::VideoBiosVector, {.ax = 0x1130, .bx = 0x0000, .cx = 0xFFFF, .dx = 0x0000});
  if (expected.font) {
    EXPECT_EQ(font.cx, expected.font->charHeight);
    EXPECT_EQ(font.DL(), expected.font->lastRow);
    EXPECT_EQ(pc::MakeFar(font.es, font.bp), pc.memory().Vector(pc::FontPointerVector));
    EXPECT_EQ(pc.memory().Bios(pc::BiosLastRow), expected.font->lastRow);
    EXPECT_EQ(pc.memory().BiosWord(pc::BiosCharHeight), expected.font->charHeight);
  } else {
    EXPECT_EQ(font.cx, 0xFFFF);
    EXPECT_EQ(font.dx, 0x0000);
  }

  // AX must be replaced: 1234h left in place would have bit 0 clear and fail the diskette check.
  uint16_t equipment = Call(pc::EquipmentListVector, {.ax = 0x1234}).ax;
  EXPECT_EQ(equipment, pc.memory().BiosWord(pc::BiosEquipment));
  EXPECT_EQ(equipment & 0x30, expected.equipmentVideo);
  EXPECT_EQ(equipment & 0x01, 0x01);  // a diskette drive

  EXPECT_EQ(pc.memory().Bios(pc::BiosVideoMode), expected.profile.videoMode);
  EXPECT_EQ(pc.memory().BiosWord(pc::BiosColumns), 80);
  EXPECT_EQ(pc.memory().BiosWord(pc::BiosCrtcPort), expected.crtcPort);
  EXPECT_EQ(pc.memory().BiosWord(pc::BiosPageBytes), expected.pageBytes);
  EXPECT_EQ(pc.Rows(), expected.profile.rows);
}

INSTANTIATE_TEST_SUITE_P(Profiles, AdapterIdentification, testing::ValuesIn(AdapterCases()),
                         [](const auto& info) { return info.param.name; });

TEST(AdapterIdentification, AnEgaBiosHasTheCombinationCallOnlyWhenTheProfileSays) {
  for (bool hasCall : {false, true}) {
    emulated::Profile profile = emulated::Profile::Ega();
    profile.displayCombinationCall = hasCall;
    emulated::Machine pc{profile};
    EXPECT_EQ(Call(pc::VideoBiosVector, {.ax = 0x1A00}).AL() == 0x1A, hasCall);
  }
  // VGA and MCGA BIOSes always have it, CGA and MDA ones never.
  for (emulated::Profile profile : {emulated::Profile::Vga(), emulated::Profile::Mcga(),
                                    emulated::Profile::Cga(), emulated::Profile::Mda()}) {
    bool always =
        profile.adapter == emulated::Adapter::Vga || profile.adapter == emulated::Adapter::Mcga;
    // The flag is set against the expected answer, so the test passes only if the adapter
    // overrules it: VGA answers with it off, MDA stays silent with it on.
    profile.displayCombinationCall = !always;
    emulated::Machine pc{profile};
    EXPECT_EQ(Call(pc::VideoBiosVector, {.ax = 0x1A00}).AL() == 0x1A, always);
  }
}

TEST(AdapterIdentification, AMultitaskerHandsOutItsShadowBuffer) {
  for (bool desqview : {false, true}) {
    SCOPED_TRACE(desqview);
    emulated::Profile profile;
    profile.desqview = desqview;
    emulated::Machine pc{profile};
    // ES:DI carries the buffer the caller assumes, B800:0000; with no multitasker to replace it,
    // the same address comes back.
    pc::Regs regs =
        Call(pc::VideoBiosVector, {.ax = 0xFE00, .di = 0x0000, .es = pc::ColourVideoSegment});
    pc::FarPtr buffer = pc::MakeFar(regs.es, regs.di);
    if (desqview) {
      EXPECT_NE(buffer, pc.VideoBase());
      // Outside the video buffers and the program's memory.
      EXPECT_GE(pc::Linear(buffer), 0xC0000u);
    } else {
      EXPECT_EQ(buffer, pc::MakeFar(pc::ColourVideoSegment, 0));
    }
    EXPECT_EQ(regs.ax, 0xFE00);
  }
}

}  // namespace
