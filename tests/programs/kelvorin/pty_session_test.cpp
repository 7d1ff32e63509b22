// kelvorin on a pseudo-terminal that the test drives byte by byte: a quick click whose press
// and release come in one write, a release the terminal lost, the bell of a beep, the Esc time of
// ESCDELAY, the keys of a running scanner kept free of mouse reports; hostile scanners (one that
// leaves a writer behind, one that closes its pty and sleeps, one that ignores every signal it
// can) never holding kelvorin nor outliving it; and signals from outside (SIGTSTP and SIGCONT,
// SIGPIPE, SIGUSR1, SIGALRM) leaving the terminal as it was.
#include <signal.h>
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

#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_renderer.h"
#include "tests/programs/kelvorin/pty_terminal.h"
#include "tests/support/process_end.h"

namespace {

namespace fs = std::filesystem;
using test_support::GoneWithin;
using tty_test::PtyTerminal;

constexpr char MainScreen[] = "БЕТА ВЕРСИЯ";
constexpr char AboutBox[] = "Version 3.5 beta";
constexpr char AboutButtonClick[] = "\x1b[<0;33;21M";  // the About button, column 33, row 21
constexpr char AboutButtonRelease[] = "\x1b[<0;33;21m";

// What kelvorin takes of the terminal these tests say they are.
terminal::TerminalCapabilities Xterm() {
  return terminal::CapabilitiesFromTerminfo("xterm-256color", nullptr, nullptr).capabilities;
}

void SleepMs(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class PtySessionTest : public ::testing::Test {
 protected:
  std::string Scanner(const std::string& body) {
    std::string path = (folder / "scanner").string();
    std::ofstream(path) << "#!/bin/sh\n" << body;
    chmod(path.c_str(), 0755);
    return path;
  }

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
    PtyTerminal terminal(KELVORIN_PROGRAM, folder, {{"TERM=xterm-256color"}, {}});
    ASSERT_TRUE(terminal.WaitFor(MainScreen));
    SleepMs(200);
    if (gapMs < 0) {
      terminal.Send(std::string(AboutButtonClick) + AboutButtonRelease);
    } else {
      terminal.Send(AboutButtonClick);
      SleepMs(gapMs);
      terminal.Send(AboutButtonRelease);
    }
    EXPECT_TRUE(terminal.WaitFor(AboutBox));
    terminal.Send("\x1b");
    terminal.Send("\x1b");  // the About box's key, then the dialog's Esc
    EXPECT_EQ(terminal.ExitStatus(), 0);
  }
}

TEST_F(PtySessionTest, ABeepRingsTheBellOnce) {
  PtyTerminal terminal(KELVORIN_PROGRAM, folder, {{"TERM=xterm-256color"}, {}});
  ASSERT_TRUE(terminal.WaitFor(MainScreen));
  terminal.Send("\t");  // to the serial field, which refuses a letter with a beep
  terminal.Collect(300);
  for (int beep = 0; beep < 2; ++beep) {
    terminal.Mark();
    terminal.Send("x");
    terminal.Collect(400);
    std::string since = terminal.Since();
    EXPECT_EQ(std::count(since.begin(), since.end(), '\a'), 1) << beep;
  }
  terminal.Send("\x1b");
  EXPECT_EQ(terminal.ExitStatus(), 0);
}

TEST_F(PtySessionTest, ALoneEscWaitsEscdelay) {
  {
    // An arrow key cut by a slow link within ESCDELAY is still the arrow key.
    PtyTerminal terminal(KELVORIN_PROGRAM, folder, {{"TERM=xterm-256color", "ESCDELAY=1500"}, {}});
    ASSERT_TRUE(terminal.WaitFor(MainScreen));
    terminal.Send("\x1b");
    SleepMs(300);
    terminal.Send("[B");
    EXPECT_EQ(terminal.ExitStatus(2000), -1);  // still running: no Esc was taken
    terminal.Send("\x1b");
    EXPECT_EQ(terminal.ExitStatus(), 0);
  }
  {
    PtyTerminal terminal(KELVORIN_PROGRAM, folder, {{"TERM=xterm-256color"}, {}});
    ASSERT_TRUE(terminal.WaitFor(MainScreen));
    terminal.Send("\x1b");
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
                       {{"TERM=xterm-256color", "KELVORIN_SCANNER=" + scanner}, {}});
  ASSERT_TRUE(terminal.WaitFor(MainScreen));
  terminal.Mark();
  terminal.Send("\t\t\t\t\r");  // Check
  ASSERT_TRUE(terminal.WaitFor("READY"));
  std::string upToReady = terminal.Since();
  EXPECT_NE(upToReady.find(terminal::TerminalRenderer::MouseReportingOff(Xterm())),
            std::string::npos);
  terminal.Mark();
  terminal.Send("a\x1b[<0;10;10Mb");
  SleepMs(20);
  terminal.Send("\x1b[<0;10;10mc");
  ASSERT_TRUE(terminal.WaitFor(MainScreen));
  EXPECT_NE(terminal.Since().find(terminal::TerminalRenderer::MouseReportingOn(Xterm())),
            std::string::npos);
  std::ifstream keys(folder / "keys");
  std::string got{std::istreambuf_iterator<char>(keys), {}};
  EXPECT_EQ(got, "abc");
  terminal.Send("\x1b");
  EXPECT_EQ(terminal.ExitStatus(), 0);
}

TEST_F(PtySessionTest, AKeyCountsAsTheReleaseATerminalLost) {
  PtyTerminal terminal(KELVORIN_PROGRAM, folder, {{"TERM=xterm-256color"}, {}});
  ASSERT_TRUE(terminal.WaitFor(MainScreen));
  terminal.Send("\x1b[<2;40;5M");  // a press whose release never comes
  SleepMs(300);
  terminal.Send("\x1b");
  EXPECT_EQ(terminal.ExitStatus(), 0);
}

// A scanner that ends at once and leaves a writer on its pty: the dialog comes back, and the
// writer is ended.
TEST_F(PtySessionTest, AWriterLeftBehindDoesNotKeepTheWindow) {
  std::string scanner =
      Scanner("(while :; do printf x; sleep 0.02; done) &\necho $! > writer.pid\nexit 0\n");
  PtyTerminal terminal(KELVORIN_PROGRAM, folder,
                       {{"TERM=xterm-256color", "KELVORIN_SCANNER=" + scanner}, {}});
  ASSERT_TRUE(terminal.WaitFor(MainScreen));
  terminal.Send("\t\t\t\t\r");
  SleepMs(1000);
  terminal.Send("\x1b");  // the dialog's, once it is back
  EXPECT_EQ(terminal.ExitStatus(), 0);
  EXPECT_TRUE(GoneWithin(folder / "writer.pid", 2000));
}

// A scanner that closes its pty and sleeps, or ignores every signal it can: kelvorin still draws
// and reads keys, and Ctrl+Break ends it.
TEST_F(PtySessionTest, CtrlBreakEndsAScannerThatHidesOrIgnoresSignals) {
  for (const char* body : {"exec >&- 2>&- <&-\necho $$ > scanner.pid\nsleep 30\n",
                           "trap '' INT QUIT TERM HUP\necho $$ > scanner.pid\n"
                           "printf 'RUNNING\\r\\n'\nwhile :; do sleep 1; done\n"}) {
    SCOPED_TRACE(body);
    fs::remove(folder / "scanner.pid");
    std::string scanner = Scanner(body);
    PtyTerminal terminal(KELVORIN_PROGRAM, folder,
                         {{"TERM=xterm-256color", "KELVORIN_SCANNER=" + scanner}, {}});
    ASSERT_TRUE(terminal.WaitFor(MainScreen));
    terminal.Send("\t\t\t\t\r");
    SleepMs(500);
    terminal.Mark();
    terminal.Send("\x1c");
    EXPECT_TRUE(terminal.WaitFor(MainScreen));
    EXPECT_TRUE(GoneWithin(folder / "scanner.pid", 1000));
    terminal.Send("\x1b");
    EXPECT_EQ(terminal.ExitStatus(), 0);
  }
}

TEST_F(PtySessionTest, AScannerDoesNotOutliveKelvorin) {
  std::string scanner = Scanner(
      "trap '' HUP INT QUIT\necho $$ > scanner.pid\n(trap '' HUP; sleep 30) &\n"
      "echo $! > child.pid\nprintf 'RUNNING\\r\\n'\nwhile :; do sleep 1; done\n");
  PtyTerminal terminal(KELVORIN_PROGRAM, folder,
                       {{"TERM=xterm-256color", "KELVORIN_SCANNER=" + scanner}, {}});
  ASSERT_TRUE(terminal.WaitFor(MainScreen));
  terminal.Send("\t\t\t\t\r");
  ASSERT_TRUE(terminal.WaitFor("RUNNING"));
  kill(terminal.Pid(), SIGTERM);
  EXPECT_EQ(terminal.ExitStatus(), 128 + SIGTERM);
  EXPECT_TRUE(GoneWithin(folder / "scanner.pid", 1000));
  EXPECT_TRUE(GoneWithin(folder / "child.pid", 1000));
  EXPECT_TRUE(terminal.Cooked());
}

// What a scanner leaves behind in other process groups of its session, or in a session of its own
// once its parent has gone, ignoring SIGHUP: ended when the scanner ends, and when kelvorin is.
TEST_F(PtySessionTest, NothingAScannerStartedOutlivesIt) {
  const std::string hidden =
      "perl -e 'setpgrp(0, 0) if $ARGV[0] eq \"group\"; $SIG{HUP} = \"IGNORE\";"
      " open(F, \">\", $ARGV[0] . \".pid\"); print F $$; close F; sleep 30' ";
  const std::string scanner =
      Scanner(hidden + "group &\n" + "(setsid " + hidden + "session &) &\n" +
              "while [ ! -s group.pid ] || [ ! -s session.pid ]; do sleep 0.01; done\n"
              "printf 'RUNNING\\r\\n'\n[ -e stay ] || exit 0\nwhile :; do sleep 1; done\n");
  for (bool endKelvorin : {false, true}) {
    SCOPED_TRACE(endKelvorin ? "kelvorin ended" : "the scanner ended");
    fs::remove(folder / "group.pid");
    fs::remove(folder / "session.pid");
    if (endKelvorin) std::ofstream(folder / "stay");
    PtyTerminal terminal(KELVORIN_PROGRAM, folder,
                         {{"TERM=xterm-256color", "KELVORIN_SCANNER=" + scanner}, {}});
    ASSERT_TRUE(terminal.WaitFor(MainScreen));
    terminal.Send("\t\t\t\t\r");
    if (endKelvorin) {
      ASSERT_TRUE(terminal.WaitFor("RUNNING"));
      kill(terminal.Pid(), SIGTERM);
      EXPECT_EQ(terminal.ExitStatus(), 128 + SIGTERM);
    } else {
      // The scanner ends as soon as both are written: its line may never reach a frame.
      auto written = [&](const char* name) {
        std::error_code error;
        return fs::file_size(folder / name, error) > 0 && !error;
      };
      for (int waited = 0; waited < 10000 && !(written("group.pid") && written("session.pid"));
           waited += 20)
        SleepMs(20);
      EXPECT_TRUE(GoneWithin(folder / "group.pid", 2000));
      EXPECT_TRUE(GoneWithin(folder / "session.pid", 2000));
      terminal.Send("\x1b");
      EXPECT_EQ(terminal.ExitStatus(), 0);
    }
    EXPECT_TRUE(GoneWithin(folder / "group.pid", 2000));
    EXPECT_TRUE(GoneWithin(folder / "session.pid", 2000));
  }
}

TEST_F(PtySessionTest, StoppedFromOutsideItGivesTheTerminalBackAndTakesItAgain) {
  PtyTerminal terminal(KELVORIN_PROGRAM, folder, {{"TERM=xterm-256color"}, {}});
  ASSERT_TRUE(terminal.WaitFor(MainScreen));
  EXPECT_FALSE(terminal.Cooked());
  terminal.Mark();
  kill(terminal.Pid(), SIGTSTP);
  EXPECT_TRUE(terminal.WaitFor(std::string(terminal::TerminalRenderer::LeaveSequence(Xterm()))));
  SleepMs(200);
  EXPECT_TRUE(terminal.Cooked());
  terminal.Mark();
  kill(terminal.Pid(), SIGCONT);
  EXPECT_TRUE(terminal.WaitFor(MainScreen));  // drawn whole again
  EXPECT_FALSE(terminal.Cooked());
  terminal.Send("\x1b");  // taken at once, as a raw terminal gives it
  EXPECT_EQ(terminal.ExitStatus(), 0);
}

TEST_F(PtySessionTest, SignalsThatEndItPutTheTerminalBack) {
  for (int signal : {SIGPIPE, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(signal);
    PtyTerminal terminal(KELVORIN_PROGRAM, folder, {{"TERM=xterm-256color"}, {}});
    ASSERT_TRUE(terminal.WaitFor(MainScreen));
    terminal.Mark();
    kill(terminal.Pid(), signal);
    EXPECT_EQ(terminal.ExitStatus(), 128 + signal);
    EXPECT_NE(terminal.Since().find(terminal::TerminalRenderer::LeaveSequence(Xterm())),
              std::string::npos);
    EXPECT_TRUE(terminal.Cooked());
  }
}

}  // namespace
