// A host program on the emulated DOS: its child's output through INT 21h 40h on handle 1 as a
// hook sees it, bytes unchanged, in parts no larger than the block holds; the command tail split
// into arguments with nothing interpreted; keys forwarded to the child's terminal; the exit code
// through 4Dh, a signal's as 255; the scanner found through KELVORIN_SCANNER or PATH.
#include "platform/terminal/host_program.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/pc_facts.h"
#include "tests/platform/emulated/dos_call_log.h"
#include "tests/platform/emulated/exec_request.h"
#include "tests/support/bios_calls.h"

namespace {

using test_platform::Exec;
using test_support::Call;

constexpr char Printf[] = "/usr/bin/printf";

struct Ran {
  std::string output;  // every 40h write's bytes, in order
  std::vector<test_platform::DosCall> writes;
  uint8_t exitCode = 0;
  int activities = 0;
};

// Runs `hostPath` as C:\HOST.EXE with `tail` through 4B00h, as a parent program would.
Ran RunHost(const std::string& hostPath, const std::string& tail, int inputFd = -1,
            const std::string& runFolder = {}) {
  emulated::Machine pc;
  Ran ran;
  pc.RegisterProgram("C:\\HOST.EXE",
                     terminal::HostProgram(
                         hostPath, {}, inputFd, [&ran] { ++ran.activities; }, nullptr, runFolder));
  test_platform::DosCallLog log(pc);
  EXPECT_FALSE(Exec(pc, {.path = "C:\\HOST.EXE", .tail = tail}).Carry());
  for (const test_platform::DosCall& call : log.calls()) {
    if (call.ax >> 8 != 0x40) continue;
    EXPECT_EQ(call.bx, 1);
    ran.writes.push_back(call);
    ran.output += call.text;
  }
  EXPECT_EQ(log.calls().back().ax >> 8, 0x4C);
  ran.exitCode = uint8_t(Call(pc::DosServicesVector, {.ax = 0x4D00}).ax);
  return ran;
}

TEST(HostProgram, SplitsTheTailOnBlanksAndTabsAndInterpretsNothingElse) {
  struct {
    const char* tail;
    const char* output;  // printf "<%s>" with the words as arguments
  } const cases[] = {
      {" <%s>  a\tb  ", "<a><b>"},
      {" <%s> \"x y\" 'z'", "<\"x><y\"><'z'>"},
      {" <%s> * ?.EXE $HOME `id` ;x|y", "<*><?.EXE><$HOME><`id`><;x|y>"},
      {" <%s> C: /pKELVORIN.RPT/f/z12345", "<C:></pKELVORIN.RPT/f/z12345>"},
      {"\t<%s>", "<>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tail);
    Ran ran = RunHost(Printf, c.tail);
    EXPECT_EQ(ran.output, c.output);
    EXPECT_EQ(ran.exitCode, 0);
  }
}

TEST(HostProgram, PassesControlBytesAndTurnsUtf8IntoTheCodePage) {
  // printf's own escapes: invalid UTF-8, C0 controls, an escape sequence, CR, tab, NUL, then
  // "При" and the euro sign, which code page 866 lacks.
  Ran ran = RunHost(Printf,
                    " \\377\\376\\300\\001\\033[31m\\r\\t\\000\\x7f|\\n|\\r\\n"
                    "\\320\\237\\321\\200\\320\\270\\342\\202\\254");
  EXPECT_EQ(ran.output, std::string("???\x01\x1B[31m\r\t\0\x7F|\r\n|\r\r\n\x8F\xE0\xA8?", 24));
}

TEST(HostProgram, WritesLongOutputInPartsTheBlockHoldsAndCallsBackAfterEach) {
  Ran ran = RunHost("/usr/bin/seq", " 1 5000");
  std::string expected;
  for (int i = 1; i <= 5000; ++i)
    expected += std::to_string(i) + "\r\n";
  EXPECT_EQ(ran.output, expected);
  ASSERT_GT(ran.writes.size(), 1u);
  for (const test_platform::DosCall& write : ran.writes)
    EXPECT_LE(write.text.size(), 4096u);
  EXPECT_GE(ran.activities, int(ran.writes.size()));
}

TEST(HostProgram, EndsWithTheChildsExitCode) {
  struct {
    const char* path;
    const char* tail;
    uint8_t exitCode;
  } const cases[] = {
      {"/bin/true", "", 0},
      {"/bin/false", "", 1},
      {"/bin/ls", " /nonexistent-kelvorin-folder", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(RunHost(c.path, c.tail).exitCode, c.exitCode);
  }
}

TEST(HostProgram, AProgramThatCannotBeStartedSaysWhyAndEndsWith127) {
  struct {
    const char* path;
    const char* output;
  } const cases[] = {
      {"/nonexistent/miravelt", "Cannot run /nonexistent/miravelt: No such file or directory\r\n"},
      {"/tmp", "Cannot run /tmp: Permission denied\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Ran ran = RunHost(c.path, " C:");
    EXPECT_EQ(ran.output, c.output);
    EXPECT_EQ(ran.exitCode, 127);
  }
}

// A pipe standing in for the real terminal's input, with `keys` typed ahead.
struct TypedKeys {
  explicit TypedKeys(const std::string& keys) {
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_EQ(write(fds[1], keys.data(), keys.size()), ssize_t(keys.size()));
    close(fds[1]);
  }
  ~TypedKeys() { close(fds[0]); }
  int fds[2] = {-1, -1};
};

TEST(HostProgram, ForwardsKeysToTheChildsTerminal) {
  // The line discipline echoes the line, cat copies it, Ctrl+D at a line's start ends its input.
  TypedKeys keys("hello\r\x04");
  Ran ran = RunHost("/bin/cat", "", keys.fds[0]);
  EXPECT_EQ(ran.output, "hello\r\nhello\r\n");
  EXPECT_EQ(ran.exitCode, 0);
}

TEST(HostProgram, CtrlCReachesTheChildAsASignalAndEndsItWith255) {
  // Ctrl+\\ dumps core otherwise.
  rlimit noCore = {0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  struct {
    const char* path;
    const char* tail;
    const char* key;
  } const cases[] = {
      {"/bin/sleep", " 30", "\x03"},
      {"/bin/sleep", " 30", "\x1C"},
      {"/usr/bin/yes", "", "\x03"},  // keys reach a child that floods its output too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(int(c.key[0])));
    TypedKeys keys(c.key);
    EXPECT_EQ(RunHost(c.path, c.tail, keys.fds[0]).exitCode, 255);
  }
}

TEST(HostProgram, CallsBackWhileTheChildIsQuiet) {
  Ran ran = RunHost("/bin/sleep", " 0.3");
  EXPECT_TRUE(ran.output.empty());
  EXPECT_GE(ran.activities, 3);
}

TEST(HostProgram, RunsAsTheScannerThroughTheCommandInterpreter) {
  emulated::Machine pc;
  terminal::RegisterScanner(pc, terminal::HostProgram(Printf, {}));
  test_platform::DosCallLog log(pc);
  Exec(pc, {.path = "C:\\COMMAND.COM", .tail = "/C MIRAVELT.EXE <%s>  C: /f"});
  EXPECT_EQ(log.Output(), "<C:></f>");
}

TEST(HostProgram, RunsTheDemonstrationScannerWithTheShellsCommand) {
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::path tree =
      std::filesystem::temp_directory_path() / ("kelvorin-host-scan-" + std::to_string(getpid()));
  std::filesystem::create_directories(tree);
  std::ofstream(tree / "bad.exe") << "KELVORIN-TEST-VIRUS";
  std::filesystem::current_path(tree);
  // With /b (the last option), so that it ends without offering the next diskette.
  Ran ran = RunHost(KELVORIN_MIRAVELT, " *   /pKELVORIN.RPT/f/b/z12345");
  std::ifstream reportFile(tree / "KELVORIN.RPT", std::ios::binary);
  std::string report{std::istreambuf_iterator<char>(reportFile), {}};
  std::filesystem::current_path(before);
  const std::string folder = std::filesystem::canonical(tree).string();
  std::filesystem::remove_all(tree);
  const std::string lines =
      "Checking " + folder +
      "\r\n"
      "Miravelt demonstration scanner: files are only read, never changed\r\n"
      "bad.exe\tinfected: Test.Kelvorin, not cured (demonstration scanner: nothing is changed)\r\n"
      "Infected files:\r\n"
      "bad.exe\tinfected: Test.Kelvorin, not cured (demonstration scanner: nothing is changed)\r\n"
      "Files checked: 1, infected: 1\r\n";
  EXPECT_EQ(report, lines);
  // Its CR LF reach the window as CR CR LF through the pty, which a console draws the same.
  std::string shown = lines + "Report: " + folder + "/KELVORIN.RPT\r\n";
  for (size_t at = 0; (at = shown.find("\r\n", at)) != std::string::npos; at += 3)
    shown.insert(at, "\r");
  EXPECT_EQ(ran.output, shown);
  EXPECT_EQ(ran.exitCode, 1);
}

// kelvorin FOLDER: the folder in place of " * "; a folder that has gone since kelvorin started is
// said and the child not run, since a scanner would take its path for switches.
TEST(HostProgram, PutsTheRunsFolderForTheCurrentDriveOrSaysItHasGone) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kelvorin-run-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  Ran ran = RunHost("/bin/echo", " *   /pKELVORIN.RPT/f", -1, folder.string());
  EXPECT_EQ(ran.output, folder.string() + " /pKELVORIN.RPT/f\r\n");
  std::filesystem::remove_all(folder);
  Ran gone = RunHost("/bin/echo", " *   /pKELVORIN.RPT/f", -1, folder.string());
  EXPECT_EQ(gone.output,
            "Folder not found: " + folder.string() + " (No such file or directory)\r\n");
  EXPECT_EQ(gone.exitCode, 2);
}

TEST(HostProgram, MapsWaitStatusesToDosExitCodes) {
  EXPECT_EQ(terminal::DosExitCode(0), 0);
  EXPECT_EQ(terminal::DosExitCode(3 << 8), 3);
  EXPECT_EQ(terminal::DosExitCode(SIGKILL), 255);
  EXPECT_EQ(terminal::DosExitCode(SIGSEGV | 0x80), 255);  // with a core dump
}

}  // namespace
