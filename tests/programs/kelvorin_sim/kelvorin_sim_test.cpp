// kelvorin-sim as a program: its usage, its exit status (the program's own, or 124 when the
// script ran out first), and bad arguments met with one short line and status 2, never a hang
// or an abort: a folder or a FIFO as a file, a huge unknown word.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct SimRun {
  std::string out;
  std::string err;
  // Stays -1 unless the command exited by itself, a value no real exit status (0 to 255) can
  // equal.
  int status = -1;
};

// Takes the whole file unchanged. A file that cannot be opened gives an empty string, the same as
// an empty one.
std::string Read(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class KelvorinSimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files.
    folder = fs::temp_directory_path() /
             ("kelvorin-sim-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // `arguments` as the shell takes them, already quoted; standard input is empty.
  SimRun Run(const std::string& arguments) {
    // KELVORIN_SIM is a string literal joined in by the preprocessor. A run that hangs is ended
    // after 20 seconds and then gives timeout's own status 124, which is also the status of a
    // script that ran out, so a test expecting 124 has to look at the output as well.
    std::string command = "timeout 20 " KELVORIN_SIM " " + arguments + " >" +
                          (folder / "out").string() + " 2>" + (folder / "err").string() +
                          " </dev/null";
    int status = std::system(command.c_str());
    // std::system gives a wait status, not an exit code: WEXITSTATUS means something only when
    // WIFEXITED holds.
    return {Read(folder / "out"), Read(folder / "err"),
            WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  fs::path folder;
};

TEST_F(KelvorinSimTest, HelpPrintsTheUsageOnStandardOutput) {
  SimRun run = Run("--help");
  EXPECT_TRUE(run.out.starts_with("usage: kelvorin-sim")) << run.out;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

// --english, wherever it comes among the options, runs the shell with its English texts; without
// it the texts are the program's own.
TEST_F(KelvorinSimTest, EnglishChoosesTheEnglishTexts) {
  for (const char* arguments : {"--english -e 'dump Esc'", "-e 'dump Esc' --english"}) {
    SimRun run = Run(arguments);
    EXPECT_NE(run.out.find("* BETA VERSION *"), std::string::npos) << arguments;
    EXPECT_NE(run.out.find("Dear programmers and admirers of MIRAVELT,"), std::string::npos);
    EXPECT_EQ(run.status, 0);
  }
  SimRun russian = Run("-e 'dump Esc'");
  EXPECT_NE(russian.out.find("* БЕТА ВЕРСИЯ *"), std::string::npos);
  EXPECT_EQ(russian.out.find("BETA VERSION"), std::string::npos);
}

// The status and the last line printed must agree: Esc gives 0 and "exit 0", while Tab leaves the
// program running, so there is no code to print and the status is 124.
TEST_F(KelvorinSimTest, ItsStatusIsTheProgramsExitCode) {
  struct {
    const char* script;
    int status;
    const char* lastLine;
  } const cases[] = {
      {"Esc", 0, "--- exit 0\n"},
      {"C-Break", 255, "--- exit 255\n"},
      {"Tab", 124, "--- exit none\n"},  // the script ran out while the dialog waited
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    SimRun run = Run(std::string("-e '") + c.script + "'");
    EXPECT_TRUE(run.out.ends_with(c.lastLine)) << run.out.substr(run.out.size() - 40);
    EXPECT_EQ(run.status, c.status);
  }
}

TEST_F(KelvorinSimTest, AFileThatIsNoFileIsOneLineAndStatus2) {
  fs::create_directory(folder / "dir");
  // Opening a FIFO for reading blocks until a writer comes, and none does here, so a program that
  // simply opened it would run into the timeout and give 124 instead of 2.
  ASSERT_EQ(mkfifo((folder / "fifo").c_str(), 0644), 0);
  struct {
    std::string arguments;
    std::string line;
  } const cases[] = {
      {"--script " + (folder / "dir").string(),
       "cannot read the script \"" + (folder / "dir").string() + "\": a folder, not a file"},
      {"--script " + (folder / "fifo").string(),
       "cannot read the script \"" + (folder / "fifo").string() + "\": not a regular file"},
      {"--script " + (folder / "missing").string(), "cannot read the script \"" +
                                                        (folder / "missing").string() +
                                                        "\": No such file or directory"},
      {"--scanner " + (folder / "dir").string() + " -e Esc", "cannot read the scanner's output \"" +
                                                                 (folder / "dir").string() +
                                                                 "\": a folder, not a file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    SimRun run = Run(c.arguments);
    // The newline in the expected text proves that the message ends there; further lines may
    // follow it.
    EXPECT_TRUE(run.err.starts_with("kelvorin-sim: " + c.line + "\n")) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 2);
  }
}

// --xms and --ems take none or a size the drivers can have; anything else is a bad argument.
TEST_F(KelvorinSimTest, TheMemoryOptionsTakeNoneOrASize) {
  // The cases sit on both sides of each limit: 65535 passes and 65536 fails for --xms, 2048 passes
  // and 2049 fails for --ems. Zero is refused, as no memory is spelled "none".
  struct {
    const char* arguments;
    int status;
  } const cases[] = {
      {"--xms none --ems none", 0},
      {"--xms 1 --ems 2048", 0},
      {"--xms 65535", 0},
      {"--xms 0", 2},
      {"--xms 65536", 2},
      {"--xms 64K", 2},
      {"--xms -1", 2},
      {"--ems 2049", 2},
      {"--ems many", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Esc makes the program end with 0, so a 0 here means that the options were taken.
    SimRun run = Run(std::string(c.arguments) + " -e Esc");
    EXPECT_EQ(run.status, c.status) << run.err;
    if (c.status == 2) {
      EXPECT_TRUE(run.err.starts_with("kelvorin-sim: --")) << run.err;
    }
  }
}

TEST_F(KelvorinSimTest, AHugeWordIsQuotedShort) {
  std::ofstream(folder / "script") << "Tab " << std::string(10'000'000, 'x') << "\n";
  // Shorter than the script's word because it travels as one command-line argument, which Linux
  // limits to 128 KiB. It is read from a file by the shell, inside double quotes so that it stays
  // one word.
  std::ofstream(folder / "option") << "--" << std::string(100'000, 'y');
  for (std::string arguments : {"--script " + (folder / "script").string(),
                                "\"$(cat " + (folder / "option").string() + ")\" -e Esc"}) {
    SimRun run = Run(arguments);
    // Without a newline, find gives npos and the whole of the error output counts as the first
    // line, so the length check still applies.
    std::string firstLine = run.err.substr(0, run.err.find('\n'));
    EXPECT_LT(firstLine.size(), 160u) << firstLine.substr(0, 200);
    // The dots before the closing quote are the mark of a word that was cut.
    EXPECT_NE(firstLine.find("...\""), std::string::npos) << firstLine.substr(0, 200);
    EXPECT_EQ(run.status, 2);
  }
}

// What a terminal would act on, from a script or from the command line, comes in a message as
// its bytes: an escape sequence that sets the window's title, in a script, in the name of one and
// in an option, never reaches the terminal that shows the message.
TEST_F(KelvorinSimTest, AMessageShowsControlBytesEscaped) {
  const std::string title = "\x1b]0;PWNED\x07";
  const std::string shown = R"(\x1b]0;PWNED\x07)";
  std::ofstream(folder / "script") << "Tab " << title << "\n";
  const std::string missing = (folder / ("no" + title)).string();
  struct {
    std::string arguments;
    std::string message;
  } const cases[] = {
      {"--script " + (folder / "script").string(),
       "line 1, column 5: unknown key \"" + shown + "\""},
      {"-e 'Esc " + title + "'", "line 1, column 5: unknown key \"" + shown + "\""},
      {"--script '" + missing + "'", "cannot read the script \"" + (folder / "no").string() +
                                         shown + "\": No such file or directory"},
      {"'--" + title + "' -e Esc", "unknown option \"--" + shown + "\""},
      {"--machine '" + title + "' -e Esc", "unknown machine \"" + shown + "\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    SimRun run = Run(c.arguments);
    EXPECT_TRUE(run.err.starts_with("kelvorin-sim: " + c.message + "\n")) << run.err;
    EXPECT_EQ(run.err.find_first_of("\x1b\x07"), std::string::npos) << run.err;
    EXPECT_EQ(run.status, 2);
  }
}

}  // namespace
