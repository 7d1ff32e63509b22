// The DOS demonstration scanner MIRAVELT.EXE under DOSBox and on FreeDOS: on a tree with the
// EICAR file, the marker, non-programs, sub-folders and (on FreeDOS, whose diskette keeps them)
// hidden, system and read-only files it writes the lines that the host demonstration scanner
// writes on the same tree; /p replaces nothing but a previous report and leaves itself out of
// the scan; the next diskette is offered unless /b, and Y checks again; the whole shell runs it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/dosbox/dos_machine.h"
#include "tests/dosbox/freedos_session.h"
#include "tests/dosbox/harness_run.h"

namespace {

namespace fs = std::filesystem;
using dosbox_test::Machine;

const std::string Eicar =
    std::string("X5O!P%@AP[4\\PZX54(P^)7CC)7}$") + "EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*";
const std::string Marker = std::string("KELVORIN-TEST") + "-VIRUS";

// DOS's names are upper case 8.3, so the host's walk meets the same names; "A.COM" sorts before
// "A1.COM" and the folder "B" before "BA.COM", as bytes do.
const std::vector<std::pair<std::string, std::string>> TreeFiles = {
    {"A.COM", "clean"},
    {"A1.COM", "clean too"},
    {"B/X.EXE", "MZ" + Marker},
    {"BA.COM", Eicar + "\r\n"},
    {"NOTES.TXT", "plain text, read only with /g"},
    {"MARKED.TXT", Marker},
    {"SUB/DEEP/LAST.SYS", std::string(5000, 'x')},
    {"SUB/EICAR.EXE", Eicar + "x"},
};

void MakeTree(const fs::path& root) {
  for (const auto& [name, bytes] : TreeFiles) {
    fs::create_directories((root / name).parent_path());
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
}

// The tree on the machine's drive, as TREE; where the drive keeps attributes, a hidden, a
// system and a read-only file among them, which the scanner reads all the same.
void PutTree(dosbox_test::DosMachine& machine) {
  for (const auto& [name, bytes] : TreeFiles) {
    std::string dosName = "TREE\\" + name;
    std::replace(dosName.begin(), dosName.end(), '/', '\\');
    machine.AddFile(dosName, std::vector<uint8_t>(bytes.begin(), bytes.end()));
  }
  machine.SetAttributes("TREE\\SUB\\DEEP\\LAST.SYS", "+h");
  machine.SetAttributes("TREE\\B\\X.EXE", "+s +h");
  machine.SetAttributes("TREE\\A1.COM", "+r");
}

// The drive that the machine's tests run on.
std::string Drive(Machine machine) {
  return machine == Machine::Dosbox ? "C:" : "A:";
}

class DosScanner : public testing::TestWithParam<Machine> {
 protected:
  void SetUp() override {
    if (GetParam() == Machine::Freedos) {
      std::string why = dosbox_test::FreedosSession::WhyNotRunnable();
      if (!why.empty()) GTEST_SKIP() << why;
    }
    machine_ = dosbox_test::MakeMachine(GetParam());
    machine_->AddProgram("MIRAVELT.EXE");
  }

  dosbox_test::DosMachine& Session() { return *machine_; }

 private:
  std::unique_ptr<dosbox_test::DosMachine> machine_;
};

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

// The lines the two scanners share: all but the place ("Checking ...") and the report's path,
// which name what each machine calls things, with "/" between the folders; the host names a file
// with the place before it, `place`.
std::vector<std::string> SharedLines(const std::string& text, const std::string& place = "") {
  std::vector<std::string> kept;
  for (std::string line : Lines(text)) {
    if (line.rfind("Checking ", 0) == 0 || line.rfind("Report: ", 0) == 0) continue;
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

std::string Exit(const dosbox_test::DosMachine& session, int run) {
  for (const char* code : {"2", "1"}) {
    if (!session.ReadText("EXIT" + std::to_string(run) + "_" + code + ".TXT").empty()) return code;
  }
  return "0";
}

TEST_P(DosScanner, WritesTheHostScannersLinesOnTheSameTree) {
  dosbox_test::DosMachine& session = Session();
  PutTree(session);
  fs::path host = fs::temp_directory_path() / ("kelvorin-host-tree-" + std::to_string(getpid()) +
                                               dosbox_test::MachineName(GetParam()));
  MakeTree(host);
  std::string hostAll = HostScan(host, "/g /b");
  fs::remove_all(host);
  std::string drive = Drive(GetParam());
  ASSERT_TRUE(
      session.Run(Runs({"MIRAVELT.EXE TREE /g /b", "MIRAVELT.EXE " + drive + "\\TREE /b12345",
                        "MIRAVELT.EXE Q:\\NOWHERE /b"})))
      << session.Error();

  std::string dosAll = session.ReadText("OUT1.TXT");
  EXPECT_EQ(SharedLines(dosAll), SharedLines(hostAll, host.string() + "/")) << dosAll << "\n"
                                                                            << hostAll;
  std::vector<std::string> lines = Lines(dosAll);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Checking " + drive + "\\TREE");
  // The infected files again, before the summary.
  std::vector<std::string> end(lines.end() - 5, lines.end() - 1);
  EXPECT_EQ(end, (std::vector<std::string>{"Infected files:", "B\\X.EXE\tinfected: Test.Kelvorin",
                                           "BA.COM\tinfected: EICAR-Test-File",
                                           "MARKED.TXT\tinfected: Test.Kelvorin"}));
  EXPECT_EQ(Exit(session, 1), "1");

  // Without /g only COM, EXE and SYS; the digits glued to /b leave it /b (no question, no hang).
  EXPECT_EQ(Lines(session.ReadText("OUT2.TXT")),
            (std::vector<std::string>{
                "Checking " + drive + "\\TREE",
                "Miravelt demonstration scanner: files are only read, never changed", "A.COM\tOk",
                "A1.COM\tOk", "B\\X.EXE\tinfected: Test.Kelvorin",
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
// The report's lines are those of the screen, so the lines go to a folder of their own here.
TEST_P(DosScanner, ReportReplacesOnlyAPreviousReport) {
  dosbox_test::DosMachine& session = Session();
  auto bytes = [](const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
  };
  session.AddFile("CLEAN.COM", bytes("clean"));
  // A report as the scanners write it, and a file of the user's that starts as one would.
  session.AddFile("OLD.RPT",
                  bytes("Checking C:\\\r\nMiravelt demonstration scanner: an old report"));
  session.AddFile("NOTES.TXT", bytes("Checking the notes\r\nthe user's own notes"));
  session.AddFile("AFOLDER\\IN.TXT", bytes("a file, so that the folder is there"));
  std::string drive = Drive(GetParam());
  ASSERT_TRUE(
      session.Run(Runs({"MIRAVELT.EXE " + drive + " /pOLD.RPT/g/b", "MIRAVELT.EXE /pNOTES.TXT/b",
                        "MIRAVELT.EXE /pAFOLDER/b", "MIRAVELT.EXE /pNUL/b"})))
      << session.Error();

  std::vector<std::string> screen = Lines(session.ReadText("OUT1.TXT"));
  ASSERT_FALSE(screen.empty());
  EXPECT_EQ(screen.back(), "Report: " + drive + "\\OLD.RPT");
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
            "Cannot write the report NOTES.TXT: it holds something else than a report (a report "
            "starts with \"Checking \" or \"Miravelt \")");
  EXPECT_EQ(session.ReadText("NOTES.TXT"), "Checking the notes\r\nthe user's own notes");
  EXPECT_EQ(Exit(session, 2), "0");
  EXPECT_EQ(Lines(session.ReadText("OUT3.TXT")).back(),
            "Cannot write the report AFOLDER: it is a folder");
  EXPECT_EQ(Lines(session.ReadText("OUT4.TXT")).back(),
            "Cannot write the report NUL: it is a device, not a file");
  // No file that the reports were to be written into is left behind.
  std::vector<std::string> left;
  for (const std::string& name : session.List("."))
    if (name.rfind("OUT", 0) != 0 && name.rfind("EXIT", 0) != 0 && name.rfind("dosbox.", 0) != 0)
      left.push_back(name);
  std::vector<std::string> expected = {"AFOLDER", "CLEAN.COM", "MIRAVELT.EXE", "NOTES.TXT",
                                       "OLD.RPT"};
  if (GetParam() == Machine::Freedos) {
    // The diskette's own files, and the program that ends QEMU.
    for (const char* name :
         {"AUTOEXEC.BAT", "COMMAND.COM", "CONFIG.SYS", "KERNEL.SYS", "QEXIT.EXE", "README.TXT"})
      expected.push_back(name);
    std::sort(expected.begin(), expected.end());
  }
  EXPECT_EQ(left, expected);
  EXPECT_EQ(Exit(session, 3), "0");
}

// Without /b the scanner asks, through DOS's output, and reads the answer from the BIOS: Y checks
// the same place again, any other key ends it. Under the key harness the screens show the
// question each time, and the exit code is the last scan's.
TEST_P(DosScanner, OffersTheNextDisketteUnlessB) {
  dosbox_test::HarnessSetting setting;
  setting.machine = GetParam();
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

// The whole shell on DOS with the DOS scanner: Check runs it through the command interpreter
// (DOSBox's, FreeCOM), its lines and its question are drawn in the shell's window, the answer
// ends it, the dialog comes back and Esc ends the shell with every vector as it was. With /g the
// scanner lists every file, so on FreeDOS, with no XMS or EMS, it names the file that the shell's
// image waits in, in the diskette's root, which is gone afterwards.
TEST_P(DosScanner, RunsUnderTheShellsCheck) {
  dosbox_test::HarnessSetting setting;
  setting.machine = GetParam();
  setting.programs = {"MIRAVELT.EXE"};
  setting.commands = {"ECHO KELVORIN-TEST-VIRUS> MARKED.COM"};
  setting.files = {"KELVORIN.RPT", "VECTORS.TXT"};
  setting.folders = {"."};
  dosbox_test::HarnessRun dos = dosbox_test::RunUnderHarness(
      "Down Space Tab Tab Tab Tab Enter dump Esc dump Esc", "KELVORIN.EXE", setting);
  ASSERT_TRUE(dos.error.empty()) << dos.error;
  std::string screens = dosbox_test::SnapshotsAsText(dos.snapshots);
  size_t question = screens.find("Check the next diskette (Y/N)? ");
  ASSERT_NE(question, std::string::npos) << screens;
  std::string window = screens.substr(0, question);
  EXPECT_NE(window.find("Checking " + Drive(GetParam()) + "\\"), std::string::npos) << window;
  EXPECT_NE(window.find("MARKED.COM      infected: Test.Kelvorin"), std::string::npos) << window;
  EXPECT_NE(window.find("Files checked: "), std::string::npos) << window;
  EXPECT_EQ(screens.substr(screens.rfind("---")), "--- exit 0\n");
  EXPECT_EQ(dos.files["VECTORS.TXT"], "changed 0\r\n");

  std::vector<std::string> report = Lines(dos.files["KELVORIN.RPT"]);
  ASSERT_GE(report.size(), 3u);
  EXPECT_EQ(report[0], "Checking " + Drive(GetParam()) + "\\");
  EXPECT_EQ(report[1], "Miravelt demonstration scanner: files are only read, never changed");
  EXPECT_NE(std::find(report.begin(), report.end(), "MARKED.COM\tinfected: Test.Kelvorin"),
            report.end());
  // Neither the scanner nor the shell is taken for the marked file or the EICAR file.
  for (const char* clean : {"MIRAVELT.EXE\tOk", "KELVORIN.EXE\tOk"})
    EXPECT_NE(std::find(report.begin(), report.end(), clean), report.end()) << clean;
  if (GetParam() != Machine::Freedos) return;

  std::set<std::string> listed;
  for (const std::string& line : report) {
    size_t tab = line.find('\t');
    if (tab != std::string::npos && line.find('\\') == std::string::npos)
      listed.insert(line.substr(0, tab));
  }
  EXPECT_TRUE(listed.count("KERNEL.SYS")) << dos.files["KELVORIN.RPT"];
  for (const std::string& name : dos.listings["."])
    listed.erase(name);
  EXPECT_EQ(listed.size(), 1u) << "the swap file, and only it, is gone: "
                               << dos.files["KELVORIN.RPT"];
}

INSTANTIATE_TEST_SUITE_P(Machines, DosScanner, testing::Values(Machine::Dosbox, Machine::Freedos),
                         [](const auto& info) { return dosbox_test::MachineName(info.param); });

}  // namespace
