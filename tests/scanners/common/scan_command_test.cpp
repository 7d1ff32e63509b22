// MIRAVELT's command line as the scanners read it (scanners/common, which the demonstration
// scanner is built on): the place, the switches run together or apart, a word that names an
// absolute folder taken as the place, never as switches, and the serial digits after any switch.
#include "scanners/common/scan_command.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using scanner::PlaceKind;

scanner::ScanCommand Parse(std::vector<std::string> words) {
  words.insert(words.begin(), "miravelt");
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  return scanner::ParseScanCommand(int(argv.size()), argv.data());
}

// Each part of an absolute path as the unknown switch that it reads as: none of them is known.
std::vector<std::string> AsSwitches(const fs::path& path) {
  std::vector<std::string> switches;
  for (const fs::path& part : path.relative_path())
    switches.push_back("/" + part.string());
  return switches;
}

class ScanCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() / ("kelvorin-scan-command-" + std::to_string(getpid()));
    fs::create_directories(base / "proc");
    fs::create_directories(base / "precious");
    fs::create_directory_symlink(base / "precious", base / "link");
    std::ofstream(base / "file") << "x";
  }
  void TearDown() override { fs::remove_all(base); }

  fs::path base;
};

TEST_F(ScanCommandTest, TakesAnAbsoluteFolderAsThePlaceAndEverythingElseAsBefore) {
  const std::string proc = (base / "proc").string();
  const std::string precious = (base / "precious").string();
  struct Case {
    std::vector<std::string> words;
    PlaceKind place;
    std::string folder;
    std::string report;
    std::vector<std::string> unknown;
    bool cure = false;
  };
  const std::vector<Case> cases = {
      // What the shell types.
      {{"C:", "/pKELVORIN.RPT/f/z12345"}, PlaceKind::Drive, "", "KELVORIN.RPT", {}, true},
      {{"*", "/pKELVORIN.RPT"}, PlaceKind::CurrentFolder, "", "KELVORIN.RPT", {}},
      {{"/pKELVORIN.RPT", "/F"}, PlaceKind::CurrentFolder, "", "KELVORIN.RPT", {}, true},
      // Absolute folders, given alone, with a slash at the end, through a link, with switches.
      {{proc}, PlaceKind::Folder, proc, "", {}},
      {{precious, "/pKELVORIN.RPT/f"}, PlaceKind::Folder, precious, "KELVORIN.RPT", {}, true},
      {{"/f", precious + "/"}, PlaceKind::Folder, precious + "/", "", {}, true},
      {{(base / "link").string()}, PlaceKind::Folder, (base / "link").string(), "", {}},
      // A second place is a word too many, as after a drive.
      {{"C:", proc}, PlaceKind::Drive, "", "", {proc}},
      // What names no folder is switches as before, however odd.
      {{"/precious-not-here"}, PlaceKind::CurrentFolder, "", "recious-not-here", {}},
      // An absolute file is no folder: "/tmp/.../file" is the unknown switches "/tmp", ...
      {{(base / "file").string()}, PlaceKind::CurrentFolder, "", "", AsSwitches(base / "file")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words[0] + (c.words.size() > 1 ? " " + c.words[1] : ""));
    scanner::ScanCommand command = Parse(c.words);
    EXPECT_EQ(command.place, c.place);
    EXPECT_EQ(command.folder, c.folder);
    EXPECT_EQ(command.reportName, c.report);
    EXPECT_EQ(command.cure, c.cure);
    EXPECT_EQ(command.unknown, c.unknown);
  }
}

// The shell appends the serial digits to whichever switch it wrote last: they were taken for a
// malformed switch, which then was dropped (/g12345 checked programs only).
TEST(ScanCommandSerialTest, TheDigitsAfterAnySwitchAreTheSerialAndTheSwitchHolds) {
  struct Case {
    std::string words;
    std::string serial;
    std::string report;
    std::vector<std::string> unknown;
  };
  const std::vector<Case> cases = {
      {"/g12345", "12345", "", {}},
      {"/b12345", "12345", "", {}},
      {"/z12345", "12345", "", {}},
      {"/L98765", "98765", "", {}},
      {"/pKELVORIN.RPT/f/x/q/s/e/m/g/b12345", "12345", "KELVORIN.RPT", {}},
      // No switch ticked: the digits follow the report's name.
      {"/pKELVORIN.RPT12345", "12345", "KELVORIN.RPT", {}},
      {"/pkelvorin.rpt1", "1", "kelvorin.rpt", {}},
      // Another name keeps its digits; letters after a switch are no serial.
      {"/pOTHER.RPT12345", "", "OTHER.RPT12345", {}},
      {"/g12x/b", "", "", {"/g12x"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    scanner::ScanCommand command = Parse({"*", c.words});
    EXPECT_EQ(command.serial, c.serial);
    EXPECT_EQ(command.reportName, c.report);
    EXPECT_EQ(command.unknown, c.unknown);
  }
  scanner::ScanCommand all = Parse({"/pKELVORIN.RPT/f/g/s/x/q/b12345"});
  EXPECT_TRUE(all.cure && all.allFiles && all.slow && all.eraseBroken && all.askFirst &&
              all.noNextDiskette);
  EXPECT_TRUE(Parse({"/g12345"}).allFiles);
  EXPECT_TRUE(Parse({"/b12345"}).noNextDiskette);
}

TEST(ScanCommandSerialTest, HelpAndVersionAreNoPlace) {
  for (const char* word : {"-h", "--help"}) {
    scanner::ScanCommand command = Parse({word});
    EXPECT_TRUE(command.help) << word;
    EXPECT_EQ(command.place, PlaceKind::CurrentFolder) << word;
  }
  scanner::ScanCommand version = Parse({"--version"});
  EXPECT_TRUE(version.version);
  EXPECT_EQ(version.place, PlaceKind::CurrentFolder);
}

}  // namespace
