// kelvorin in a real terminal (tmux, 80 x 25): the same screens as kelvorin-sim for the same
// keys, a Check that runs a host scanner live in the window, the demonstration scanner's results
// staying until the user answers, the scanner chosen or refused, the exit codes, and the
// terminal's settings put back on every way out.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "programs/kelvorin_sim/simulation.h"
#include "tests/programs/kelvorin/tmux_pane.h"

namespace {

using tty_test::TmuxPane;

const std::string Kelvorin = KELVORIN_PROGRAM;

struct SimulatedScreen {
  std::vector<std::string> rows;        // characters, trailing spaces cut
  std::vector<std::string> attributes;  // as the dump gives them
};

// kelvorin-sim's first dump for `script`.
SimulatedScreen Simulated(const std::string& script) {
  sim::SimulationOptions options;
  options.script = script;
  sim::SimulationResult result = sim::Simulate(options);
  std::istringstream lines(result.output);
  std::string line;
  std::getline(lines, line);  // --- screen ...
  SimulatedScreen screen;
  while (screen.rows.size() < 25 && std::getline(lines, line)) {
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    screen.rows.push_back(line);
  }
  std::getline(lines, line);  // --- attributes
  while (screen.attributes.size() < 25 && std::getline(lines, line))
    screen.attributes.push_back(line);
  return screen;
}

// The pane shows kelvorin-sim's screen: its characters and, read back from the terminal's
// colours, its attributes.
void ExpectScreen(const TmuxPane& pane, const std::string& script) {
  SimulatedScreen expected = Simulated(script);
  EXPECT_EQ(pane.Rows(), expected.rows);
  EXPECT_EQ(pane.AttributeRows(), expected.attributes);
}

void ExpectSettingsPutBack(const TmuxPane& pane) {
  std::string settings = pane.TerminalSettings();
  std::string before = settings.substr(0, settings.find(" -> "));
  EXPECT_EQ(settings, before + " -> " + before);
}

TEST(TerminalProgram, ShowsTheMainScreenAndEndsWithTheClosingNotice) {
  TmuxPane pane(Kelvorin);
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  ExpectScreen(pane, "dump Esc");
  pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
  EXPECT_TRUE(pane.WaitFor("Kelvorin 3.5 beta"));
  ExpectSettingsPutBack(pane);
}

TEST(TerminalProgram, OpensTheDriveListLikeKelvorinSim) {
  TmuxPane pane(Kelvorin);
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"F10", "Down", "Down", "Down"});
  ASSERT_TRUE(pane.WaitFor(" C:"));
  ExpectScreen(pane, "F10 Down Down Down dump");
  pane.Send({"Escape", "Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
}

TEST(TerminalProgram, CheckRunsTheScannerLiveInTheWindow) {
  // A scanner that says what it got and waits for a key, so that its window can be seen.
  std::string scanner = "/tmp/kelvorin-test-scanner-" + std::to_string(getpid());
  std::ofstream(scanner) << "#!/bin/sh\nprintf 'SCANNER GOT:'; printf ' [%s]' \"$@\"; "
                            "printf '\\r\\nPress a key\\r\\n'; read line\n";
  chmod(scanner.c_str(), 0755);
  TmuxPane pane(Kelvorin, "KELVORIN_SCANNER=" + scanner);
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"Space", "Tab", "Tab", "Tab", "Tab", "Enter"});
  EXPECT_TRUE(pane.WaitFor("SCANNER GOT: [/pKELVORIN.RPT/f]"));
  pane.Send({"Enter"});
  EXPECT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
  ExpectSettingsPutBack(pane);
  std::remove(scanner.c_str());
}

// The demonstration scanner on drive C:, a folder with a Cyrillic file name: the name reads
// right in the window, and the summary stays there until the next-diskette question is answered.
TEST(TerminalProgram, TheDemonstrationScannersResultsStayUntilAnswered) {
  std::filesystem::path tree =
      std::filesystem::temp_directory_path() / ("kelvorin-tty-tree-" + std::to_string(getpid()));
  std::filesystem::create_directories(tree);
  std::ofstream(tree / "Проверка.exe") << "KELVORIN-TEST-VIRUS";
  TmuxPane pane(Kelvorin,
                "KELVORIN_SCANNER=" KELVORIN_MIRAVELT " KELVORIN_DRIVE_C=" + tree.string());
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"F10", "Down", "Down", "Down", "Enter", "Tab", "Tab", "Tab", "Tab", "Enter"});
  EXPECT_TRUE(pane.WaitFor("/Проверка.exe"));
  EXPECT_TRUE(pane.WaitFor("infected: Test.Kelvorin"));
  ASSERT_TRUE(pane.WaitFor("Files checked: 1, infected: 1"));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_TRUE(pane.Shows("Files checked: 1, infected: 1"));
  EXPECT_TRUE(pane.Shows("Check the next diskette (Y/N)?"));
  pane.Send({"n"});
  EXPECT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
  ExpectSettingsPutBack(pane);
  std::filesystem::remove_all(tree);
}

// The ClamAV adapter as the scanner, with the real clamscan and a signature made for a test file:
// the virus name is in the window, and the summary waits for the answer.
TEST(TerminalProgram, TheClamavAdapterShowsTheVirusNameInTheWindow) {
  // A short folder, so that the line of the file fits in one row of the window.
  std::filesystem::path base = "/tmp/kv-" + std::to_string(getpid());
  std::filesystem::create_directories(base / "tree");
  std::filesystem::create_directories(base / "db");
  std::ofstream(base / "tree" / "sample.exe") << "a file that the test's signature names";
  std::ofstream(base / "tree" / "clean.com") << "nothing";
  std::string signature = tty_test::Output(std::string(KELVORIN_SIGTOOL) + " --md5 " +
                                           (base / "tree" / "sample.exe").string());
  ASSERT_FALSE(signature.empty());
  // sigtool names the signature after the file; the database calls it Kelvorin.Test.Sample.
  signature = signature.substr(0, signature.rfind(':') + 1) + "Kelvorin.Test.Sample\n";
  std::ofstream(base / "db" / "test.hdb") << signature;
  TmuxPane pane(Kelvorin, "KELVORIN_SCANNER=" KELVORIN_MIRAVELT_CLAMAV " KELVORIN_CLAMAV_DB=" +
                              (base / "db").string() +
                              " KELVORIN_DRIVE_C=" + (base / "tree").string());
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"F10", "Down", "Down", "Down", "Enter", "Tab", "Tab", "Tab", "Tab", "Enter"});
  EXPECT_TRUE(pane.WaitFor("infected: Kelvorin.Test.Sample.UNOFFICIAL", 15000));
  EXPECT_TRUE(pane.WaitFor("Files checked: 2, infected: 1"));
  EXPECT_TRUE(pane.Shows("Check the next diskette (Y/N)?"));
  pane.Send({"n"});
  EXPECT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
  std::filesystem::remove_all(base);
}

// A KELVORIN_SCANNER that names nothing to run: one line on standard error, exit 2, and nothing
// written to the terminal.
TEST(TerminalProgram, RefusesAScannerThatCannotRun) {
  std::string plain = "/tmp/kelvorin-test-plain-" + std::to_string(getpid());
  std::ofstream(plain) << "not a program";
  struct {
    std::string value;
    std::string why;
  } const cases[] = {{"/nonexistent/clamscna", "No such file or directory"},
                     {plain, "not executable"},
                     {"clamscna", "no such program on PATH"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    std::string errors = "/tmp/kelvorin-test-errors-" + std::to_string(getpid());
    std::string command = "KELVORIN_SCANNER='" + c.value + "' " + Kelvorin + " 2>" + errors +
                          " </dev/null; echo \"status $?\"";
    EXPECT_EQ(tty_test::Output(command), "status 2\n");
    std::ifstream file(errors);
    std::string message{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(message, "kelvorin: KELVORIN_SCANNER names " + c.value + ": " + c.why + "\n");
    std::remove(errors.c_str());
  }
  std::remove(plain.c_str());
}

// The command line is answered before the terminal is touched: --help and --version on
// standard output with status 0, anything else the usage on standard error with status 2.
TEST(TerminalProgram, AnswersItsCommandLine) {
  struct {
    std::string arguments;
    std::string outStart;
    std::string errStart;
    int status;
  } const cases[] = {
      {"--help", "usage: kelvorin [--help] [--version]\n", "", 0},
      {"-h", "usage: kelvorin", "", 0},
      {"--version", "kelvorin 3.5 beta\n", "", 0},
      {"--bogus", "", "kelvorin: unknown option --bogus\nusage: kelvorin", 2},
      {"stray", "", "kelvorin: it takes no arguments: stray\nusage: kelvorin", 2},
  };
  std::string errors = "/tmp/kelvorin-test-errors-" + std::to_string(getpid());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    std::string out = tty_test::Output(Kelvorin + " " + c.arguments + " 2>" + errors +
                                       " </dev/null; echo \"status $?\"");
    std::ifstream file(errors);
    std::string err{std::istreambuf_iterator<char>(file), {}};
    EXPECT_TRUE(out.starts_with(c.outStart)) << out;
    EXPECT_TRUE(out.ends_with("status " + std::to_string(c.status) + "\n")) << out;
    EXPECT_TRUE(err.starts_with(c.errStart)) << err;
    if (c.errStart.empty()) {
      EXPECT_EQ(err, "");
    }
  }
  std::remove(errors.c_str());
}

// Installed into a prefix of its own: the program and its scanner in bin/, the manual page that
// man reads, and the installed kelvorin running its installed scanner.
TEST(TerminalProgram, InstallsWithItsScannerAndManualPage) {
  std::filesystem::path prefix =
      std::filesystem::temp_directory_path() / ("kelvorin-prefix-" + std::to_string(getpid()));
  std::string install = tty_test::Output(std::string(KELVORIN_CMAKE) + " --install " +
                                         KELVORIN_BUILD_DIR + " --prefix " + prefix.string() +
                                         " --component kelvorin >/dev/null; echo $?");
  ASSERT_EQ(install, "0\n");
  for (const char* file :
       {"bin/kelvorin", "bin/miravelt", "bin/miravelt-clamav", "share/man/man1/kelvorin.1"})
    EXPECT_TRUE(std::filesystem::exists(prefix / file)) << file;
  std::string page =
      tty_test::Output("MANWIDTH=80 man -l -P cat " +
                       (prefix / "share/man/man1/kelvorin.1").string() + " 2>/dev/null");
  for (const char* text : {"KELVORIN(1)", "KELVORIN_SCANNER", "EXIT STATUS", "Ctrl+Break"})
    EXPECT_NE(page.find(text), std::string::npos) << text;

  TmuxPane pane((prefix / "bin/kelvorin").string(),
                "PATH=" + (prefix / "bin").string() + ":/usr/bin:/bin");
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"Tab", "Tab", "Tab", "Tab", "Enter"});
  EXPECT_TRUE(pane.WaitFor("Check the next diskette (Y/N)?"));
  EXPECT_TRUE(pane.Shows("Miravelt demonstration scanner"));
  pane.Send({"n"});
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
  std::filesystem::remove_all(prefix);
}

TEST(TerminalProgram, CtrlBreakEndsWith255) {
  TmuxPane pane(Kelvorin);
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"C-\\"});
  EXPECT_EQ(pane.ExitStatus(), 255);
  ExpectSettingsPutBack(pane);
}

TEST(TerminalProgram, SigtermPutsTheTerminalBack) {
  TmuxPane pane(Kelvorin);
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  int pid = pane.ProgramPid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  EXPECT_EQ(pane.ExitStatus(), 128 + SIGTERM);
  ExpectSettingsPutBack(pane);
}

}  // namespace
