// MIRAVELT.EXE's command tail: the lines the shell builds and the ones a user types.
#include "scanners/miravelt_dos/scan_request.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using miravelt_dos::PlaceKind;

std::string Text(text::TextView view) {
  return std::string(reinterpret_cast<const char*>(view.data), view.length);
}

miravelt_dos::ScanRequest Parse(const std::string& tail) {
  text::String text;
  for (char c : tail)
    text.Append(uint8_t(c));
  return miravelt_dos::ParseScanRequest(text);
}

struct Case {
  const char* tail;
  PlaceKind place;
  const char* folder;  // the drive letter for PlaceKind::Drive
  const char* report;
  const char* serial;
  const char* unknown;
  bool allFiles;
  bool noNextDiskette;
};

class ScanRequestTest : public testing::TestWithParam<Case> {};

TEST_P(ScanRequestTest, ReadsPlaceSwitchesAndSerial) {
  const Case& c = GetParam();
  miravelt_dos::ScanRequest request = Parse(c.tail);
  EXPECT_EQ(request.place, c.place);
  if (c.place == PlaceKind::Drive) {
    EXPECT_EQ(std::string(1, char(request.driveLetter)), c.folder);
  } else {
    EXPECT_EQ(Text(request.folder), c.folder);
  }
  EXPECT_EQ(Text(request.report), c.report);
  EXPECT_EQ(Text(request.serial), c.serial);
  EXPECT_EQ(Text(request.unknown), c.unknown);
  EXPECT_EQ(request.allFiles, c.allFiles);
  EXPECT_EQ(request.noNextDiskette, c.noNextDiskette);
}

INSTANTIATE_TEST_SUITE_P(
    Tails, ScanRequestTest,
    testing::Values(
        // The shell's lines: no drive chosen, " *  ", a drive; switches glued together.
        Case{"  /pKELVORIN.RPT", PlaceKind::CurrentFolder, "", "KELVORIN.RPT", "", "", false,
             false},
        Case{" *   /pKELVORIN.RPT/g/b", PlaceKind::CurrentFolder, "", "KELVORIN.RPT", "", "", true,
             true},
        Case{" a:  /pKELVORIN.RPT/f/z12345", PlaceKind::Drive, "A", "KELVORIN.RPT", "12345", "",
             false, false},
        // The serial digits glued to the last switch still leave it its meaning.
        Case{" C:  /pKELVORIN.RPT/g12345", PlaceKind::Drive, "C", "KELVORIN.RPT", "12345", "", true,
             false},
        Case{" C:  /pKELVORIN.RPT/B12345", PlaceKind::Drive, "C", "KELVORIN.RPT", "12345", "",
             false, true},
        Case{" C:  /pKELVORIN.RPT12345", PlaceKind::Drive, "C", "KELVORIN.RPT", "12345", "", false,
             false},
        Case{"C:\\DEMO /PREPORT.TXT /G", PlaceKind::Folder, "C:\\DEMO", "REPORT.TXT", "", "", true,
             false},
        // What is no switch of the scanner's is named, and changes nothing.
        Case{"SUB /k/g2x/p /z1a EXTRA", PlaceKind::Folder, "SUB", "", "", " /k /g2x /p /z1a EXTRA",
             false, false},
        Case{"/x/q/e/m/l/s", PlaceKind::CurrentFolder, "", "", "", "", false, false}));

TEST(ScanRequest, ActsOnCureAndSlow) {
  miravelt_dos::ScanRequest request = Parse("/F/s");
  EXPECT_TRUE(request.cure);
  EXPECT_TRUE(request.slow);
  EXPECT_FALSE(Parse("/x/q").cure);
}

}  // namespace
