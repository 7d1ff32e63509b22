// kelvorin in a real terminal (tmux, 80 x 25): the same screens as kelvorin-sim for the same
// keys, a Check that runs a host scanner live in the window, the demonstration scanner's results
// staying until the user answers, the scanner chosen or refused, the exit codes, and the
// terminal's settings put back on every way out. On a pseudo-terminal of the test's own, byte by
// byte: the terminals it refuses, NO_COLOR's output, and the glyphs in the locale's charset.
#include <gtest/gtest.h>

#include <iconv.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "programs/kelvorin_sim/simulation.h"
#include "tests/programs/kelvorin/pty_terminal.h"
#include "tests/programs/kelvorin/simulated_screen.h"
#include "tests/programs/kelvorin/tmux_pane.h"

namespace {

using tty_test::Environment;
using tty_test::PtyTerminal;
using tty_test::Simulated;
using tty_test::SimulatedScreen;
using tty_test::TmuxPane;

const std::string Kelvorin = KELVORIN_PROGRAM;

// The pane shows kelvorin-sim's screen: its characters and, read back from the terminal's
// colours, its attributes.
void ExpectScreen(const TmuxPane& pane, const std::string& script, bool english = false) {
  SimulatedScreen expected = Simulated(script, emulated::Profile{}, std::nullopt, english);
  EXPECT_EQ(pane.Rows(), expected.rows);
  EXPECT_EQ(pane.AttributeRows(), expected.attributes);
}

// The UTF-8 characters of a dump's row, one per cell, blanks to 80.
std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> cells;
  for (size_t i = 0; i < row.size();) {
    unsigned char c = static_cast<unsigned char>(row[i]);
    size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    cells.push_back(row.substr(i, length));
    i += length;
  }
  cells.resize(80, " ");
  return cells;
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

// --english and KELVORIN_LANGUAGE=en: the screens of kelvorin-sim --english, and the closing
// notice in English; KELVORIN_LANGUAGE=ru, the Russian ones.
TEST(TerminalProgram, ShowsTheEnglishTextsLikeKelvorinSim) {
  struct {
    std::string command;
    std::string env;
  } const cases[] = {{Kelvorin + " --english", ""}, {Kelvorin, "KELVORIN_LANGUAGE=en"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command + " " + c.env);
    TmuxPane pane(c.command, c.env);
    ASSERT_TRUE(pane.WaitFor("BETA VERSION"));
    ExpectScreen(pane, "dump Esc", true);
    pane.Send({"Tab", "Tab", "Tab", "Enter"});
    ASSERT_TRUE(pane.WaitFor("Hours: 10:00-23:00"));
    ExpectScreen(pane, "Tab Tab Tab Enter dump Esc", true);
    pane.Send({"Escape", "Escape"});
    EXPECT_EQ(pane.ExitStatus(), 0);
    EXPECT_TRUE(pane.WaitFor("Dear programmers and admirers of MIRAVELT,"));
  }
  TmuxPane russian(Kelvorin, "KELVORIN_LANGUAGE=ru");
  ASSERT_TRUE(russian.WaitFor("БЕТА ВЕРСИЯ"));
  ExpectScreen(russian, "dump Esc");
  russian.Send({"Escape"});
  EXPECT_EQ(russian.ExitStatus(), 0);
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
  TmuxPane pane(Kelvorin, "KELVORIN_SCANNER=" KELVORIN_MIRAVELT_CLAMAV
                          " KELVORIN_CLAMD=none KELVORIN_CLAMAV_DB=" +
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

// A scanner whose output scrolls its window many times: the pane shows kelvorin-sim's window
// for the same output, on tmux's own terminal (no back-colour erase: the rows that scroll in
// are painted) and taken for an xterm (they take the pen's colour, blank ends go by EL). Blanks
// erased so keep only their background, which is all of them that shows.
TEST(TerminalProgram, TheScannersWindowScrollsAsKelvorinSimDrawsIt) {
  std::string lines;
  for (int i = 1; i <= 60; ++i)
    lines += "C:\\WORK\\FILE" + std::to_string(i) + ".EXE  Ok\r\n";
  std::string folder = "/tmp/kelvorin-test-scroll-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/lines") << lines;
  // A line at a time, slower than the terminal's frames, so that each frame scrolls.
  std::ofstream(folder + "/scanner")
      << "#!/bin/sh\nwhile IFS= read -r l; do printf '%s\\n' \"$l\"; "
         "sleep 0.03; done < "
      << folder << "/lines; read line\n";
  chmod((folder + "/scanner").c_str(), 0755);
  SimulatedScreen expected = Simulated("Space Tab Tab Tab Tab Enter dump", emulated::Profile{},
                                       sim::ScannerSetting{lines, {}, true});
  for (std::string term : {"tmux-256color", "xterm-256color"}) {
    SCOPED_TRACE(term);
    TmuxPane pane(Kelvorin, "TERM=" + term + " KELVORIN_SCANNER=" + folder + "/scanner");
    ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
    pane.Send({"Space", "Tab", "Tab", "Tab", "Tab", "Enter"});
    ASSERT_TRUE(pane.WaitFor("FILE60.EXE"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(pane.Rows(), expected.rows);
    std::vector<std::string> attributes = pane.AttributeRows();
    for (int row = 0; row < 25; ++row) {
      std::vector<std::string> cells = Cells(expected.rows[row]);
      for (int column = 0; column < 80; ++column) {
        std::string want = expected.attributes[row].substr(column * 2, 2);
        std::string got = attributes[row].substr(column * 2, 2);
        if (cells[column] == " ") want.resize(1), got.resize(1);
        ASSERT_EQ(got, want) << "at " << column + 1 << "," << row + 1;
      }
    }
    pane.Send({"Enter"});
    EXPECT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
    pane.Send({"Escape"});
    EXPECT_EQ(pane.ExitStatus(), 0);
  }
  std::filesystem::remove_all(folder);
}

// The backgrounds of a 120 x 40 window around the PC's screen in its middle, as BackgroundRows
// gives them: `border` outside, the PC's screen's own inside.
std::vector<std::string> BorderedBackgrounds(const SimulatedScreen& screen, char border) {
  std::vector<std::string> rows(40, std::string(120, border));
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column)
      rows[row + 7][column + 20] = char('0' + (screen.attributes[row][column * 2] - '0') % 8);
  }
  return rows;
}

// A window larger than the PC's screen shows it in its middle on a black border, as a monitor
// does, and a click there reaches the cell under it: the About button, at column 33 of row 21 of
// the PC's screen. Both with tmux's own terminal and an xterm's, which erases in the pen's colour.
TEST(TerminalProgram, ALargerWindowShowsTheScreenInItsMiddleOnABlackBorder) {
  SimulatedScreen expected = Simulated("dump Esc");
  for (std::string term : {"tmux-256color", "xterm-256color"}) {
    SCOPED_TRACE(term);
    TmuxPane pane(Kelvorin, "TERM=" + term, 120, 40);
    ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
    std::vector<std::string> rows = pane.Rows();
    ASSERT_EQ(rows.size(), 40u);
    for (int row = 0; row < 40; ++row) {
      SCOPED_TRACE(row + 1);
      bool inside = row >= 7 && row < 32;
      std::string expectedRow = inside && !expected.rows[row - 7].empty()
                                    ? std::string(20, ' ') + expected.rows[row - 7]
                                    : "";
      EXPECT_EQ(rows[row], expectedRow);
    }
    EXPECT_EQ(pane.BackgroundRows(120), BorderedBackgrounds(expected, '0'));
    pane.SendBytes("\x1b[<0;53;28M\x1b[<0;53;28m");
    EXPECT_TRUE(pane.WaitFor("Version 3.5 beta"));
    pane.Send({"Escape", "Escape"});
    EXPECT_EQ(pane.ExitStatus(), 0);
  }
}

// Without colour the border is the terminal's own background.
TEST(TerminalProgram, NoColorLeavesALargerWindowsBorderAlone) {
  TmuxPane pane(Kelvorin, "NO_COLOR=1", 120, 40);
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  for (const std::string& row : pane.BackgroundRows(120))
    EXPECT_EQ(row, std::string(120, '-'));
  pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
}

// The state of process `pid` as /proc gives it: R, S, T (stopped), ...
char ProcessState(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  size_t close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

// Ctrl+Z stops kelvorin as the terminal's suspend character stops any program: under a shell with
// job control the job stops (status 148) with the terminal as it was before, and `fg` takes it
// again and draws the screen whole; while a scan runs, the scanner stops with it and goes on with
// it. The key never reaches the PC (no option is ticked by it) nor the scanner.
TEST(TerminalProgram, CtrlZSuspendsTheJobAndFgTakesItAgain) {
  const std::string folder = "/tmp/kelvorin-test-suspend-" + std::to_string(getpid());
  std::filesystem::create_directories(folder);
  // The job's shell: at each stop it notes the terminal's settings, and waits for "go" to fg.
  std::ofstream(folder + "/job.sh")
      << "set -m; echo $$ > " << folder << "/job.pid; " << Kelvorin << "; s=$?\n"
      << "while [ $s = 148 ]; do stty -g > " << folder << "/during; echo stopped >> " << folder
      << "/stops\n  while [ ! -e " << folder << "/go ]; do sleep 0.05; done; rm " << folder
      << "/go; fg >/dev/null; s=$?\ndone\nexit $s\n";
  std::ofstream(folder + "/scanner") << "#!/bin/sh\necho $$ > " << folder
                                     << "/scanner.pid\nprintf 'SCANNER WAITS\\r\\n'\n"
                                        "read line\nprintf 'SCANNER GOT [%s]\\r\\n' \"$line\"\n";
  chmod((folder + "/scanner").c_str(), 0755);
  auto fileText = [&](const std::string& name) {
    std::ifstream file(folder + "/" + name);
    return std::string{std::istreambuf_iterator<char>(file), {}};
  };
  // Waits until the job has stopped `count` times, then checks who is stopped and lets it go on.
  auto expectStopped = [&](int count, std::vector<std::string> pidFiles) {
    std::string stops(size_t(count) * 8, ' ');
    for (int i = 0; i < count; ++i)
      stops.replace(size_t(i) * 8, 8, "stopped\n");
    for (int tries = 0; tries < 400 && fileText("stops") != stops; ++tries)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(fileText("stops"), stops);
    int kelvorin = std::atoi(tty_test::Output("pgrep -P " + fileText("job.pid")).c_str());
    EXPECT_EQ(ProcessState(kelvorin), 'T');
    for (const std::string& pidFile : pidFiles)
      EXPECT_EQ(ProcessState(std::atoi(fileText(pidFile).c_str())), 'T') << pidFile;
    std::ofstream(folder + "/go") << "";
  };

  TmuxPane pane("sh " + folder + "/job.sh", "KELVORIN_SCANNER=" + folder + "/scanner");
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"C-z"});
  expectStopped(1, {});
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ExpectScreen(pane, "dump Esc");

  pane.Send({"Tab", "Tab", "Tab", "Tab", "Enter"});
  ASSERT_TRUE(pane.WaitFor("SCANNER WAITS"));
  pane.Send({"C-z"});
  expectStopped(2, {"scanner.pid"});
  ASSERT_TRUE(pane.WaitFor("SCANNER WAITS"));
  pane.Send({"o", "k", "Enter"});
  EXPECT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
  std::string settings = pane.TerminalSettings();
  EXPECT_EQ(fileText("during"), settings.substr(0, settings.find(" -> ")) + "\n");
  ExpectSettingsPutBack(pane);
  std::filesystem::remove_all(folder);
}

// Space, Down, Space tick no option. Made large enough, the screen is drawn again.
TEST(TerminalProgram, ASmallWindowDropsTheKeysUntilItGrows) {
  TmuxPane pane(Kelvorin, "", 60, 20);
  ASSERT_TRUE(pane.WaitFor("60 x 20."));
  EXPECT_TRUE(pane.Shows("Kelvorin needs a window of 80 x 25 or more; this one is"));
  pane.Send({"Space", "Down", "Space"});
  pane.Resize(80, 25);
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  ExpectScreen(pane, "dump Esc");
  pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
}

// A KELVORIN_SCANNER that names nothing to run, or none set and no miravelt on PATH (as after an
// install into a prefix not on PATH, where Check only flashed): one line on standard error, exit
// 2, and nothing written to the terminal.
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
  for (const char* unset : {"env -u KELVORIN_SCANNER", "env KELVORIN_SCANNER="}) {
    SCOPED_TRACE(unset);
    EXPECT_EQ(tty_test::Output(std::string(unset) + " PATH=/usr/bin:/bin " + Kelvorin +
                               " 2>&1 </dev/null; echo \"status $?\""),
              "kelvorin: no scanner was found: set KELVORIN_SCANNER to one (miravelt, "
              "miravelt-clamav or a path) or put miravelt on PATH\nstatus 2\n");
  }
}

// The command line is answered before the terminal is touched: --help and --version on
// standard output with status 0, an unknown option the usage on standard error with status 2,
// a FOLDER that is no folder and a KELVORIN_LANGUAGE that names no language of the program one
// line and status 2.
TEST(TerminalProgram, AnswersItsCommandLine) {
  struct {
    std::string arguments;
    std::string outStart;
    std::string errStart;
    int status;
    std::string language = "";
  } const cases[] = {
      {"--help", "usage: kelvorin [--english] [FOLDER]\n", "", 0},
      {"-h", "usage: kelvorin", "", 0},
      {"--version", "kelvorin 3.5 beta\n", "", 0},
      {"--english --version", "kelvorin 3.5 beta\n", "", 0},
      {"--bogus", "", "kelvorin: unknown option --bogus\nusage: kelvorin", 2},
      {"/tmp /usr", "", "kelvorin: one folder at most: /usr\nusage: kelvorin", 2},
      {"", "", "kelvorin: KELVORIN_LANGUAGE is en or ru, not 'fr'\n", 2, "fr"},
  };
  std::string errors = "/tmp/kelvorin-test-errors-" + std::to_string(getpid());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments + " " + c.language);
    std::string out =
        tty_test::Output("KELVORIN_LANGUAGE=" + c.language + " " + Kelvorin + " " + c.arguments +
                         " 2>" + errors + " </dev/null; echo \"status $?\"");
    std::ifstream file(errors);
    std::string err{std::istreambuf_iterator<char>(file), {}};
    EXPECT_TRUE(out.starts_with(c.outStart)) << out;
    EXPECT_TRUE(out.ends_with("status " + std::to_string(c.status) + "\n")) << out;
    EXPECT_TRUE(err.starts_with(c.errStart)) << err;
    if (c.errStart.empty()) {
      EXPECT_EQ(err, "");
    }
  }
  const std::string file = "/tmp/kelvorin-test-file-" + std::to_string(getpid());
  std::ofstream(file) << "a file";
  for (const auto& [folder, why] :
       {std::pair<std::string, std::string>{"/nonexistent/stick", "No such file or directory"},
        {file, "not a folder"}}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(tty_test::Output(Kelvorin + " " + folder + " 2>&1 </dev/null; echo \"status $?\""),
              "kelvorin: " + folder + ": " + why + "\nstatus 2\n");
  }
  std::remove(file.c_str());
  std::remove(errors.c_str());
}

// `kelvorin FOLDER`: the drive letter that no variable maps is FOLDER. The scanner says so first
// and lists FOLDER's files, not those where kelvorin was started; the report goes where kelvorin
// was started, and the scan ends with where it went.
TEST(TerminalProgram, AFolderOnTheCommandLineIsWhatTheDrivesStandFor) {
  const std::filesystem::path stick = "/tmp/kv-stick-" + std::to_string(getpid());
  std::filesystem::create_directories(stick / "docs");
  std::ofstream(stick / "docs" / "letter.txt") << "clean";
  std::ofstream(stick / "game.exe") << "KELVORIN-TEST-VIRUS";
  TmuxPane pane(Kelvorin + " " + stick.string(), "KELVORIN_DRIVE_B=");
  std::ofstream(pane.Folder() + "/started-here.txt") << "not on the stick";
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"F10", "Down", "Down", "Enter", "Tab", "Tab", "Tab", "Tab", "Enter"});
  ASSERT_TRUE(pane.WaitFor("Check the next diskette (Y/N)?"));
  std::vector<std::string> rows = pane.Rows();
  EXPECT_EQ(rows[0], "Checking " + stick.string());
  EXPECT_TRUE(pane.Shows(stick.string() + "/docs/letter.txt"));
  EXPECT_TRUE(pane.Shows(stick.string() + "/game.exe"));
  EXPECT_TRUE(pane.Shows("infected: Test.Kelvorin"));
  EXPECT_TRUE(pane.Shows("Files checked: 2, infected: 1"));
  EXPECT_TRUE(pane.Shows("Report: " + pane.Folder() + "/KELVORIN.RPT"));
  EXPECT_FALSE(pane.Shows("started-here"));
  pane.Send({"n"});
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
  EXPECT_TRUE(std::filesystem::exists(pane.Folder() + "/KELVORIN.RPT"));
  EXPECT_FALSE(std::filesystem::exists(stick / "KELVORIN.RPT"));
  std::filesystem::remove_all(stick);
}

// The folder that make run checks, made as make run makes it: the demonstration scanner finds
// the EICAR test file and the file with its marker, and nothing else, among names Cyrillic too.
TEST(TerminalProgram, MakeRunsDemonstrationFolderHoldsTwoFindsAndNothingElse) {
  const std::filesystem::path demo = "/tmp/kv-demo-" + std::to_string(getpid());
  ASSERT_EQ(tty_test::Output(std::string(KELVORIN_SOURCE_DIR) + "/tools/make-demo-folder " +
                             demo.string() + "; echo $?"),
            "0\n");
  TmuxPane pane(Kelvorin + " " + demo.string());
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"Tab", "Tab", "Tab", "Tab", "Enter"});
  ASSERT_TRUE(pane.WaitFor("Check the next diskette (Y/N)?"));
  EXPECT_EQ(pane.Rows()[0], "Checking " + demo.string());
  EXPECT_TRUE(pane.Shows("infected: EICAR-Test-File"));
  EXPECT_TRUE(pane.Shows("infected: Test.Kelvorin"));
  EXPECT_TRUE(pane.Shows("Документы/"));
  EXPECT_TRUE(pane.Shows(", infected: 2"));
  pane.Send({"n"});
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
  // The checkout holds no EICAR test file: it is written when the folder is made. Its two
  // halves are put together by the shell, so that this source holds none either.
  std::string eicar = tty_test::Output(R"(grep -rlF "$(printf %s%s 'X5O!P%@AP[4\PZX54(P^)7CC)7}$' )"
                                       R"('EICAR-STANDARD-ANTIVIRUS-TEST-FILE!$H+H*')"
                                       ")\" " +
                                       std::string(KELVORIN_SOURCE_DIR) +
                                       " --exclude-dir=build --exclude-dir=.git");
  EXPECT_EQ(eicar, "");
  std::filesystem::remove_all(demo);
}

// Installed into a prefix of its own as make install does: the programs stripped, in bin/, the
// manual pages that man reads, and the installed kelvorin running its installed scanner; then
// removed as make uninstall does: exactly what was installed, nothing else of the prefix.
TEST(TerminalProgram, InstallsWithItsScannersAndManualPagesAndUninstalls) {
  std::filesystem::path prefix =
      std::filesystem::temp_directory_path() / ("kelvorin-prefix-" + std::to_string(getpid()));
  std::filesystem::create_directories(prefix / "bin");
  std::ofstream(prefix / "bin" / "other-program") << "not ours";
  const std::string installedFiles = std::string(KELVORIN_SOURCE_DIR) + "/tools/installed-files";
  std::string install = tty_test::Output(
      std::string(KELVORIN_CMAKE) + " --install " + KELVORIN_BUILD_DIR + " --prefix " +
      prefix.string() + " --component kelvorin --strip >/dev/null && " + installedFiles +
      " record " + KELVORIN_BUILD_DIR + "/install_manifest_kelvorin.txt " + prefix.string() +
      "; echo $?");
  ASSERT_EQ(install, "0\n");
  const std::vector<std::string> programs = {"bin/kelvorin", "bin/miravelt", "bin/miravelt-clamav"};
  for (const std::string& program : programs) {
    SCOPED_TRACE(program);
    EXPECT_TRUE(std::filesystem::exists(prefix / program));
    EXPECT_EQ(tty_test::Output("readelf -S " + (prefix / program).string() + " | grep -c symtab"),
              "0\n");
  }
  struct Page {
    std::string file;
    std::vector<std::string> texts;
  };
  for (const Page& page :
       {Page{"kelvorin.1",
             {"KELVORIN(1)", "KELVORIN_SCANNER", "KELVORIN_CLAMAV_DB", "KELVORIN_QUARANTINE",
              "EXAMPLES", "EXIT STATUS", "Ctrl+Break"}},
        Page{"miravelt.1", {"MIRAVELT(1)", "Checking FOLDER", "EXIT STATUS"}},
        Page{"miravelt-clamav.1",
             {"MIRAVELT-CLAMAV(1)", "KELVORIN_CLAMD", "KELVORIN_CLAMAV_DB", "EXIT STATUS"}}}) {
    SCOPED_TRACE(page.file);
    std::string text =
        tty_test::Output("MANWIDTH=200 man -l -P cat " +
                         (prefix / "share/man/man1" / page.file).string() + " 2>/dev/null");
    for (const std::string& wanted : page.texts)
      EXPECT_NE(text.find(wanted), std::string::npos) << wanted;
  }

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

  EXPECT_EQ(
      tty_test::Output(installedFiles + " remove " + prefix.string() + " >/dev/null; echo $?"),
      "0\n");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(prefix)) {
    if (!entry.is_directory()) left.push_back(entry.path().lexically_relative(prefix).string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"bin/other-program"});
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

// The terminals that kelvorin cannot draw on: one line on standard error, status 1, and the
// terminal untouched: not a byte written, its settings as they were.
TEST(TerminalProgram, RefusesATerminalItCannotDrawOn) {
  std::filesystem::path database =
      std::filesystem::temp_directory_path() / ("kelvorin-terminfo-" + std::to_string(getpid()));
  std::filesystem::create_directories(database);
  std::ofstream(database / "nocup.src")
      << "kelvorin-nocup|a terminal without cursor addressing,\n\tcup@, use=xterm-256color,\n";
  ASSERT_EQ(std::system(
                ("tic -o " + database.string() + " " + (database / "nocup.src").string()).c_str()),
            0);
  struct Refusal {
    std::vector<std::string> set;
    std::vector<std::string> unset;
    std::string message;
  };
  for (const Refusal& c : std::vector<Refusal>{
           {{}, {"TERM"}, "TERM is not set, so the terminal is not known"},
           {{"TERM=dumb"}, {}, "the terminal 'dumb' cannot address the cursor (TERM)"},
           {{"TERM=kelvorin-no-such-terminal"},
            {},
            "the terminal 'kelvorin-no-such-terminal' is not in the terminal database (TERM)"},
           {{"TERM=kelvorin-nocup", "TERMINFO=" + database.string()},
            {},
            "the terminal 'kelvorin-nocup' cannot address the cursor (TERM)"},
       }) {
    SCOPED_TRACE(c.message);
    PtyTerminal program(Kelvorin, ".", {c.set, c.unset});
    EXPECT_EQ(program.ExitStatus(), 1);
    EXPECT_EQ(program.Errors(), "kelvorin: " + c.message + "\n");
    EXPECT_EQ(program.Output(), "");
    EXPECT_TRUE(program.SettingsPutBack());
  }
  std::filesystem::remove_all(database);
}

// Every SGR parameter in `bytes`.
std::vector<int> SgrParameters(const std::string& bytes) {
  std::vector<int> parameters;
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || bytes[end] != 'm') continue;
    std::istringstream codes(bytes.substr(at + 2, end - at - 2));
    std::string code;
    while (std::getline(codes, code, ';'))
      parameters.push_back(code.empty() ? 0 : std::stoi(code));
  }
  return parameters;
}

// The look that an MDA gives a cell, as TmuxPane::MonochromeRows reads it back: 00h shows
// nothing, 01h underlines, 70h reverses, bit 3 is bold, bit 7 blink; a blank shows only its
// underline and reverse.
char MdaLook(int attribute, bool blank) {
  static const char digits[] = "0123456789ABCDEF";
  int colours = attribute & 0x77;
  if (colours == 0x00) return '0';
  int look = (colours == 0x01 ? TmuxPane::MonoUnderline : 0) |
             (colours == 0x70 ? TmuxPane::MonoReverse : 0);
  if (!blank) {
    look |=
        (attribute & 0x08 ? TmuxPane::MonoBold : 0) | (attribute & 0x80 ? TmuxPane::MonoBlink : 0);
  }
  return digits[look];
}

// NO_COLOR: the PC is an MDA, and its screen (kelvorin-sim's --machine mda) shows in bold,
// underline, reverse and blink, without a colour anywhere.
TEST(TerminalProgram, NoColorShowsTheMonochromeScreen) {
  TmuxPane pane(Kelvorin, "NO_COLOR=1");
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  SimulatedScreen expected = Simulated("dump Esc", emulated::Profile::Mda());
  std::vector<std::string> rows;
  std::vector<std::string> looks;
  for (int row = 0; row < 25; ++row) {
    std::vector<std::string> cells = Cells(expected.rows[row]);
    std::string text;
    std::string look;
    for (int column = 0; column < 80; ++column) {
      int attribute = std::stoi(expected.attributes[row].substr(column * 2, 2), nullptr, 16);
      bool shown = (attribute & 0x77) != 0;
      text += shown ? cells[column] : " ";
      look += MdaLook(attribute, !shown || cells[column] == " ");
    }
    while (!text.empty() && text.back() == ' ')
      text.pop_back();
    rows.push_back(text);
    looks.push_back(look);
  }
  EXPECT_EQ(pane.Rows(), rows);
  bool coloured = true;
  EXPECT_EQ(pane.MonochromeRows(coloured), looks);
  EXPECT_FALSE(coloured);
  pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
  ExpectSettingsPutBack(pane);
}

// And byte by byte: no SGR that names a colour, though the terminal has 256.
TEST(TerminalProgram, NoColorSendsNoColourCodes) {
  PtyTerminal program(Kelvorin, ".",
                      {{"TERM=xterm-256color", "NO_COLOR=1", "LC_ALL=C.UTF-8"}, {"COLORTERM"}});
  ASSERT_TRUE(program.WaitFor("БЕТА ВЕРСИЯ"));
  program.Send("\x1b");
  EXPECT_EQ(program.ExitStatus(), 0);
  std::vector<int> parameters = SgrParameters(program.Output());
  EXPECT_FALSE(parameters.empty());
  for (int parameter : parameters) {
    EXPECT_TRUE(parameter == 0 || parameter == 1 || parameter == 4 || parameter == 5 ||
                parameter == 7)
        << parameter;
  }
  EXPECT_TRUE(program.SettingsPutBack());
}

// `utf8` in the charset `codeset`, as iconv gives it.
std::string Converted(const std::string& utf8, const char* codeset) {
  iconv_t converter = iconv_open(codeset, "UTF-8");
  std::string in = utf8;
  std::string out(utf8.size() * 4, '\0');
  char* from = in.data();
  char* to = out.data();
  size_t inLeft = in.size();
  size_t outLeft = out.size();
  iconv(converter, &from, &inLeft, &to, &outLeft);
  iconv_close(converter);
  out.resize(out.size() - outLeft);
  return out;
}

// A KOI8-R locale, made for the test: the dialog's Cyrillic and its frames go out as KOI8-R's
// bytes, not UTF-8's.
TEST(TerminalProgram, AKoi8rLocaleGetsKoi8rBytes) {
  std::filesystem::path locales =
      std::filesystem::temp_directory_path() / ("kelvorin-locales-" + std::to_string(getpid()));
  std::filesystem::create_directories(locales);
  ASSERT_EQ(std::system(("localedef -i ru_RU -f KOI8-R " + (locales / "ru_RU.KOI8-R").string() +
                         " >/dev/null 2>&1")
                            .c_str()),
            0)
      << "localedef (Debian's locales package) made no KOI8-R locale";
  PtyTerminal program(
      Kelvorin, ".",
      {{"TERM=xterm-256color", "LOCPATH=" + locales.string(), "LC_ALL=ru_RU.KOI8-R"}, {}});
  std::string title = Converted("* БЕТА ВЕРСИЯ *", "KOI8-R");
  ASSERT_EQ(title.size(), 15u);
  EXPECT_TRUE(program.WaitFor(title)) << program.Output().substr(0, 400);
  EXPECT_NE(program.Output().find(Converted("╔═══", "KOI8-R")), std::string::npos);
  EXPECT_NE(program.Output().find(Converted("│   ", "KOI8-R")), std::string::npos);
  EXPECT_NE(program.Output().find(Converted("Проверять все файлы подряд", "KOI8-R")),
            std::string::npos);
  EXPECT_EQ(program.Output().find("БЕТА"), std::string::npos);
  EXPECT_EQ(program.Output().find("═"), std::string::npos);
  program.Send("\x1b");
  EXPECT_EQ(program.ExitStatus(), 0);
  EXPECT_TRUE(program.SettingsPutBack());
  std::filesystem::remove_all(locales);
}

// LANG=C: ASCII only, the frames as + - |, the Cyrillic as ?.
TEST(TerminalProgram, TheCLocaleGetsAsciiFallbacks) {
  PtyTerminal program(Kelvorin, ".", {{"TERM=xterm-256color", "LANG=C"}, {"LC_ALL", "LC_CTYPE"}});
  EXPECT_TRUE(program.WaitFor("* ???? ?????? *"));
  EXPECT_TRUE(program.WaitFor("+" + std::string(69, '-') + "+"));
  EXPECT_TRUE(program.WaitFor("|   ")) << "the title's frame";
  EXPECT_TRUE(program.WaitFor(".......*** M I R A V E L T")) << "the dots of \"···∙∙∙∙•••\"";
  program.Send("\x1b");
  EXPECT_EQ(program.ExitStatus(), 0);
  for (unsigned char byte : program.Output())
    ASSERT_LT(byte, 0x80);
  EXPECT_TRUE(program.SettingsPutBack());
}

}  // namespace
