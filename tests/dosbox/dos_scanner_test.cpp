// The DOS demonstration scanner MIRAVELT.EXE under DOSBox: on a tree with the EICAR file, the
// marker, non-programs and sub-folders it writes the lines that the host demonstration scanner
// writes on the same tree; /p replaces nothing but a previous report and leaves itself out of
// the scan; the next diskette is offered unless /b, and Y checks again.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dosbox_session.h"
#include "tests/dosbox/harness_run.h"

namespace {

namespace fs = std::filesystem;

const std::string Eicar =
    std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";
const std::string Marker = std::string("KELVORIN-TEST") + "-VIRUS";

// DOS's names are upper case 8.3, so the host's walk meets the same names; "A.COM" sorts before
// "A1.COM" and the folder "B" before "BA.COM", as bytes do.
void MakeTree(const fs::path& root) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"A.COM", "clean"},
      {"A1.COM", "clean too"},
      {"B/X.EXE", "MZ" + Marker},
      {"BA.COM", Eicar + "\r\n"},
      {"NOTES.TXT", "plain text, read only with /g"},
      {"MARKED.TXT", Marker},
      {"SUB/DEEP/LAST.SYS", std::string(5000, 'x')},
      {"SUB/EICAR.EXE", Eicar + "x"},
  };
  for (const auto& [name, bytes] : files) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
}

std::string HostScan(const fs::path& tree, const std::string& switches) {
  std::string command =
      std::string(KELVORIN_MIRAVELT) + " '" + tree.string() + "' " + switches + " </dev/null 2>&1";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  char buffer[4096];
  for (size_t got; pipe != nullptr && (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    output.append(buffer, got);
  if (pipe != nullptr) pclose(pipe);
  return output;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The lines the two scanners share: the banner, a line per file with "/" between the folders,
// the summary. The place ("Checking ..."), the list of the infected files again and the report's
// path name what each machine calls things, and are looked at on their own; the host names a
// file with the place before it, `place`.
std::vector<std::string> SharedLines(const std::string& text, const std::string& place = "") {
  std::vector<std::string> kept;
  bool infectedList = false;
  for (std::string line : Lines(text)) {
    if (line.rfind("Files checked: ", 0) == 0) infectedList = false;
    if (line == "Infected files:") infectedList = true;
    if (infectedList || line.rfind("Checking ", 0) == 0 || line.rfind("Report: ", 0) == 0) continue;
    for (char& c : line)
      if (c == '\\') c = '/';
    if (!place.empty() && line.rfind(place, 0) == 0) line.erase(0, place.size());
    kept.push_back(line);
  }
  return kept;
}

// Each run's lines go to OUTn.TXT and its exit code to EXITn_1.TXT and EXITn_2.TXT, the first
// holding a line when it was 1 or more, the second when it was 2 or more. (DOSBox's shell makes
// the file of a redirection even when the IF fails, so one file cannot hold the code.)
std::vector<std::string> Runs(const std::vector<std::string>& commandLines) {
  std::vector<std::string> commands;
  for (size_t i = 0; i < commandLines.size(); ++i) {
    std::string n = std::to_string(i + 1);
    commands.push_back(commandLines[i] + " > OUT" + n + ".TXT");
    for (const char* code : {"1", "2"})
      commands.push_back(std::string("IF ERRORLEVEL ") + code + " ECHO " + code + " > EXIT" + n +
                         "_" + code + ".TXT");
  }
  return commands;
}

std::string Exit(const dosbox_test::DosboxSession& session, int run) {
  for (const char* code : {"2", "1"}) {
    if (!session.ReadText("EXIT" + std::to_string(run) + "_" + code + ".TXT").empty()) return code;
  }
  return "0";
}

TEST(DosScanner, WritesTheHostScannersLinesOnTheSameTree) {
  dosbox_test::DosboxSession session;
  session.AddProgram("MIRAVELT.EXE");
  MakeTree(session.Folder() / "TREE");
  std::string hostAll = HostScan(session.Folder() / "TREE", "/g /b");
  ASSERT_TRUE(session.Run(Runs(
      {"MIRAVELT.EXE TREE /g /b", "MIRAVELT.EXE C:\\TREE /b12345", "MIRAVELT.EXE Q:\\NOWHERE /b"})))
      << session.Error();

  std::string dosAll = session.ReadText("OUT1.TXT");
  EXPECT_EQ(SharedLines(dosAll), SharedLines(hostAll, (session.Folder() / "TREE/").string()))
      << dosAll << "\n"
      << hostAll;
  std::vector<std::string> lines = Lines(dosAll);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "Checking C:\\TREE");
  // The infected files again, before the summary.
  std::vector<std::string> end(lines.end() - 5, lines.end() - 1);
  EXPECT_EQ(end, (std::vector<std::string>{"Infected files:", "B\\X.EXE\tinfected: Test.Kelvorin",
                                           "BA.COM\tinfected: EICAR-Test-File",
                                           "MARKED.TXT\tinfected: Test.Kelvorin"}));
  EXPECT_EQ(Exit(session, 1), "1");

  // Without /g only COM, EXE and SYS; the digits glued to /b leave it /b (no question, no hang).
  EXPECT_EQ(Lines(session.ReadText("OUT2.TXT")),
            (std::vector<std::string>{
                "Miravelt demonstration scanner: files are only read, never changed",
                "Checking C:\\TREE", "A.COM\tOk", "A1.COM\tOk", "B\\X.EXE\tinfected: Test.Kelvorin",
                "BA.COM\tinfected: EICAR-Test-File", "SUB\\DEEP\\LAST.SYS\tOk",
                "SUB\\EICAR.EXE\tOk", "Infected files:", "B\\X.EXE\tinfected: Test.Kelvorin",
                "BA.COM\tinfected: EICAR-Test-File", "Files checked: 6, infected: 2"}));
  EXPECT_EQ(Exit(session, 2), "1");

  EXPECT_EQ(Lines(session.ReadText("OUT3.TXT")).back(), "Folder not found: Q:\\NOWHERE");
  EXPECT_EQ(Exit(session, 3), "2");
}

// /p: a previous report is replaced by the scan's lines, with the report's own line after them
// on the screen alone; anything else of that name stays as it was; the report and the file it
// is written into are no part of the scan, even inside the place.
TEST(DosScanner, ReportReplacesOnlyAPreviousReport) {
  dosbox_test::DosboxSession session;
  session.AddProgram("MIRAVELT.EXE");
  std::ofstream(session.Folder() / "CLEAN.COM") << "clean";
  std::ofstream(session.Folder() / "OLD.RPT") << "Miravelt demonstration scanner: an old report";
  std::ofstream(session.Folder() / "NOTES.TXT") << "the user's own notes";
  fs::create_directory(session.Folder() / "AFOLDER");
  ASSERT_TRUE(session.Run(Runs({"MIRAVELT.EXE C: /pOLD.RPT/g/b", "MIRAVELT.EXE /pNOTES.TXT/b",
                                "MIRAVELT.EXE /pAFOLDER/b", "MIRAVELT.EXE /pNUL/b"})))
      << session.Error();

  std::vector<std::string> screen = Lines(session.ReadText("OUT1.TXT"));
  ASSERT_FALSE(screen.empty());
  EXPECT_EQ(screen.back(), "Report: C:\\OLD.RPT");
  std::vector<std::string> report = Lines(session.ReadText("OLD.RPT"));
  EXPECT_EQ(report, std::vector<std::string>(screen.begin(), screen.end() - 1));
  for (const std::string& line : report) {
    EXPECT_EQ(line.find("OLD.RPT"), std::string::npos) << line;
    EXPECT_EQ(line.find("CLEAN.COM\t"), line.rfind("CLEAN.COM\t", 0)) << line;
  }
  EXPECT_NE(std::find(report.begin(), report.end(), "CLEAN.COM\tOk"), report.end());
  EXPECT_NE(std::find(report.begin(), report.end(), "NOTES.TXT\tOk"), report.end());
  EXPECT_EQ(Exit(session, 1), "0");

  EXPECT_EQ(Lines(session.ReadText("OUT2.TXT")).back(),
            "Cannot write the report NOTES.TXT: it holds something else");
  EXPECT_EQ(session.ReadText("NOTES.TXT"), "the user's own notes");
  EXPECT_EQ(Exit(session, 2), "0");
  EXPECT_EQ(Lines(session.ReadText("OUT3.TXT")).back(),
            "Cannot write the report AFOLDER: it is a folder");
  EXPECT_EQ(Lines(session.ReadText("OUT4.TXT")).back(),
            "Cannot write the report NUL: it is a device, not a file");
  // No file that the reports were to be written into is left behind.
  std::vector<std::string> left;
  for (const std::string& name : session.List("."))
    if (name.rfind("OUT", 0) != 0 && name.rfind("EXIT", 0) != 0) left.push_back(name);
  EXPECT_EQ(left, (std::vector<std::string>{"AFOLDER", "CLEAN.COM", "MIRAVELT.EXE", "NOTES.TXT",
                                            "OLD.RPT", "dosbox.conf", "dosbox.log"}));
  EXPECT_EQ(Exit(session, 3), "0");
}

// Without /b the scanner asks, through DOS's output, and reads the answer from the BIOS: Y checks
// the same place again, any other key ends it. Under the key harness the screens show the
// question each time, and the exit code is the last scan's.
TEST(DosScanner, OffersTheNextDisketteUnlessB) {
  dosbox_test::HarnessSetting setting;
  setting.commands = {"MD TREE", "ECHO KELVORIN-TEST-VIRUS> TREE\\M.COM"};
  setting.arguments = "TREE";
  dosbox_test::HarnessRun asked =
      dosbox_test::RunUnderHarness("dump \"y\" dump \"x\"", "MIRAVELT.EXE", setting);
  ASSERT_TRUE(asked.error.empty()) << asked.error;
  std::string screens = dosbox_test::SnapshotsAsText(asked.snapshots);
  const std::string question = "Check the next diskette (Y/N)? ";
  size_t first = screens.find(question + "Y");
  ASSERT_NE(first, std::string::npos) << screens;
  EXPECT_NE(screens.find(question + "N", first), std::string::npos) << screens;
  // DOS's console output turns the tab into spaces.
  EXPECT_NE(screens.find("M.COM   infected: Test.Kelvorin"), std::string::npos) << screens;
  EXPECT_EQ(screens.substr(screens.rfind("---")), "--- exit 1\n");

  setting.arguments = "TREE /B";
  dosbox_test::HarnessRun unasked = dosbox_test::RunUnderHarness("", "MIRAVELT.EXE", setting);
  ASSERT_TRUE(unasked.error.empty()) << unasked.error;
  screens = dosbox_test::SnapshotsAsText(unasked.snapshots);
  EXPECT_EQ(screens.find(question), std::string::npos);
  EXPECT_EQ(screens.substr(screens.rfind("---")), "--- exit 1\n");
}

}  // namespace

namespace {

// The whole shell on DOS with the DOS scanner: Check runs it through DOSBox's command
// interpreter, its lines and its question are drawn in the shell's window, the answer ends it,
// the dialog comes back and Esc ends the shell with every vector as it was.
TEST(DosScanner, RunsUnderTheShellsCheck) {
  dosbox_test::HarnessSetting setting;
  setting.programs = {"MIRAVELT.EXE"};
  setting.commands = {"ECHO KELVORIN-TEST-VIRUS> MARKED.COM"};
  setting.files = {"KELVORIN.RPT", "VECTORS.TXT"};
  dosbox_test::HarnessRun dos = dosbox_test::RunUnderHarness(
      "Tab Tab Tab Tab Enter dump Esc dump Esc", "KELVORIN.EXE", setting);
  ASSERT_TRUE(dos.error.empty()) << dos.error;
  std::string screens = dosbox_test::SnapshotsAsText(dos.snapshots);
  size_t question = screens.find("Check the next diskette (Y/N)? ");
  ASSERT_NE(question, std::string::npos) << screens;
  std::string window = screens.substr(0, question);
  EXPECT_NE(window.find("Checking C:\\"), std::string::npos) << window;
  EXPECT_NE(window.find("MARKED.COM      infected: Test.Kelvorin"), std::string::npos) << window;
  EXPECT_NE(window.find("Files checked: "), std::string::npos) << window;
  EXPECT_EQ(screens.substr(screens.rfind("---")), "--- exit 0\n");
  EXPECT_EQ(dos.files["VECTORS.TXT"], "changed 0\r\n");

  std::vector<std::string> report = Lines(dos.files["KELVORIN.RPT"]);
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report[0], "Miravelt demonstration scanner: files are only read, never changed");
  EXPECT_EQ(report[1], "Checking C:\\");
  EXPECT_NE(std::find(report.begin(), report.end(), "MARKED.COM\tinfected: Test.Kelvorin"),
            report.end());
}

}  // namespace
