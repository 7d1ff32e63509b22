// kelvorin on a pseudo-terminal that the test drives byte by byte: a quick click whose press
// and release come in one write, the bell of a beep, the Esc time of ESCDELAY, and the keys of a
// running scanner kept free of mouse reports while mouse reporting is off.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/terminal/terminal_renderer.h"
#include "tests/programs/kelvorin/pty_terminal.h"

namespace {

namespace fs = std::filesystem;
using tty_test::PtyTerminal;

constexpr char MainScreen[] = "БЕТА ВЕРСИЯ";
constexpr char AboutBox[] = "Version 3.5 beta";
constexpr char AboutButtonClick[] = "\x1b[<0;33;21M";  // the About button, column 33, row 21
constexpr char AboutButtonRelease[] = "\x1b[<0;33;21m";

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class PtySessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() /
             ("kelvorin-pty-" + std::to_string(getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path folder;
};

TEST_F(PtySessionTest, AQuickClickIsOneClick) {
  for (int gapMs : {-1, 5}) {  // press and release in one write, and 5 ms apart
    SCOPED_TRACE(gapMs);
    PtyTerminal terminal(KELVORIN_PROGRAM, folder, {"TERM=xterm-256color"});
    ASSERT_TRUE(terminal.WaitFor(MainScreen));
    SleepMs(200);
    if (gapMs < 0) {
      terminal.Write(std::string(AboutButtonClick) + AboutButtonRelease);
    } else {
      terminal.Write(AboutButtonClick);
      SleepMs(gapMs);
      terminal.Write(AboutButtonRelease);
    }
    EXPECT_TRUE(terminal.WaitFor(AboutBox));
    terminal.Write("\x1b");
    terminal.Write("\x1b");  // the About box's key, then the dialog's Esc
    EXPECT_EQ(terminal.ExitStatus(), 0);
  }
}

TEST_F(PtySessionTest, ABeepRingsTheBellOnce) {
  PtyTerminal terminal(KELVORIN_PROGRAM, folder, {"TERM=xterm-256color"});
  ASSERT_TRUE(terminal.WaitFor(MainScreen));
  terminal.Write("\t");  // to the serial field, which refuses a letter with a beep
  terminal.Collect(300);
  for (int beep = 0; beep < 2; ++beep) {
    terminal.Mark();
    terminal.Write("x");
    terminal.Collect(400);
    std::string since = terminal.Since();
    EXPECT_EQ(std::count(since.begin(), since.end(), '\a'), 1) << beep;
  }
  terminal.Write("\x1b");
  EXPECT_EQ(terminal.ExitStatus(), 0);
}

TEST_F(PtySessionTest, ALoneEscWaitsEscdelay) {
  {
    // An arrow key cut by a slow link within ESCDELAY is still the arrow key.
    PtyTerminal terminal(KELVORIN_PROGRAM, folder, {"TERM=xterm-256color", "ESCDELAY=1500"});
    ASSERT_TRUE(terminal.WaitFor(MainScreen));
    terminal.Write("\x1b");
    SleepMs(300);
    terminal.Write("[B");
    EXPECT_EQ(terminal.ExitStatus(2000), -1);  // still running: no Esc was taken
    terminal.Write("\x1b");
    EXPECT_EQ(terminal.ExitStatus(5000), 0);
  }
  {
    PtyTerminal terminal(KELVORIN_PROGRAM, folder, {"TERM=xterm-256color"});
    ASSERT_TRUE(terminal.WaitFor(MainScreen));
    terminal.Write("\x1b");
    EXPECT_EQ(terminal.ExitStatus(), 0);
  }
}

// A scanner that takes three keys and keeps them: a mouse report typed meanwhile is not among
// them, and mouse reporting is off while it runs and on again after.
TEST_F(PtySessionTest, NoMouseReportReachesAScanner) {
  std::string scanner = (folder / "scanner").string();
  std::ofstream(scanner) << "#!/bin/sh\nstty raw -echo\nprintf 'READY\\r\\n'\n"
                            "dd bs=1 count=3 of=keys 2>/dev/null\nprintf 'DONE\\r\\n'\n";
  chmod(scanner.c_str(), 0755);
  PtyTerminal terminal(KELVORIN_PROGRAM, folder,
                       {"TERM=xterm-256color", "KELVORIN_SCANNER=" + scanner});
  ASSERT_TRUE(terminal.WaitFor(MainScreen));
  terminal.Mark();
  terminal.Write("\t\t\t\t\r");  // Check
  ASSERT_TRUE(terminal.WaitFor("READY"));
  std::string upToReady = terminal.Since();
  EXPECT_NE(upToReady.find(terminal::TerminalRenderer::MouseReportingOff()), std::string::npos);
  terminal.Mark();
  terminal.Write("a\x1b[<0;10;10Mb");
  SleepMs(20);
  terminal.Write("\x1b[<0;10;10mc");
  ASSERT_TRUE(terminal.WaitFor(MainScreen));
  EXPECT_NE(terminal.Since().find(terminal::TerminalRenderer::MouseReportingOn()),
            std::string::npos);
  std::ifstream keys(folder / "keys");
  std::string got{std::istreambuf_iterator<char>(keys), {}};
  EXPECT_EQ(got, "abc");
  terminal.Write("\x1b");
  EXPECT_EQ(terminal.ExitStatus(), 0);
}

}  // namespace
