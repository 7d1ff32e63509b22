// The mouse of kelvorin in real terminals: a quick tap, a click, a double click and a held
// button, in tmux (SGR reports sent to the pane, all in one burst or a few milliseconds apart) and
// in xterm under Xvfb (the X server's button events from xdotool, xterm's own reports), each
// ending on kelvorin-sim's screen for the same events.
//
// What the terminals send, as seen here: xterm sends the press and the release of xdotool's
// click (which lets go at once) in one read, "\e[<0;C;RM\e[<0;C;Rm"; a double click is two such
// reads as far apart as the clicks; a held button is a press alone, and nothing more until the
// release while the pointer does not move (button-event tracking reports motion only when it
// does). tmux hands the pane the reports as they come to it.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "tests/programs/kelvorin/simulated_screen.h"
#include "tests/programs/kelvorin/tmux_pane.h"
#include "tests/programs/kelvorin/xterm_window.h"

namespace {

using tty_test::Simulated;
using tty_test::SimulatedScreen;
using tty_test::TmuxPane;
using tty_test::WaitUntil;
using tty_test::XtermWindow;

const std::string Kelvorin = KELVORIN_PROGRAM;

enum class Gesture {
  Tap,               // press and release together
  Click,             // the release a few milliseconds after the press
  DoubleClick,       // tmux: the four reports in one burst; xterm: clicks 20 ms apart
  DoubleClickApart,  // tmux: a few milliseconds apart; xterm: 60 ms apart
  Held,              // the button down until `heldUntil` shows
};

struct MouseCase {
  const char* name;
  const char* key;    // pressed first, when not null: tmux's name, xdotool's keysym
  const char* shown;  // what shows before the gesture
  Gesture gesture;
  uint8_t column;
  uint8_t row;
  const char* heldUntil;
  const char* script;    // kelvorin-sim's events for the same
  int escapesToEnd = 1;  // the drive list, still open, takes one

  friend void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }
};

// The key reader takes a press within 300 ms of the last button event, or of the program's
// start, for the same press held: a user's first click comes later than that.
void RestBeforeTheMouse() {
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
}

std::string Report(const MouseCase& c, char end) {
  return "\x1b[<0;" + std::to_string(c.column) + ";" + std::to_string(c.row) + end;
}

class TerminalMouse : public testing::TestWithParam<MouseCase> {};

TEST_P(TerminalMouse, InTmuxEndsOnKelvorinSimsScreen) {
  const MouseCase& c = GetParam();
  TmuxPane pane(Kelvorin);
  ASSERT_TRUE(pane.WaitFor("БЕТА ВЕРСИЯ"));
  if (c.key) pane.Send({c.key});
  ASSERT_TRUE(pane.WaitFor(c.shown));
  RestBeforeTheMouse();
  std::string press = Report(c, 'M');
  std::string release = Report(c, 'm');
  switch (c.gesture) {
    case Gesture::Tap:
      pane.SendApart({press + release});
      break;
    case Gesture::Click:
      pane.SendApart({press, release});
      break;
    case Gesture::DoubleClick:
      pane.SendApart({press + release + press + release});
      break;
    case Gesture::DoubleClickApart:
      pane.SendApart({press, release, press, release});
      break;
    case Gesture::Held:
      pane.SendApart({press});
      EXPECT_TRUE(pane.WaitFor(c.heldUntil));
      pane.SendApart({release});
      break;
  }
  SimulatedScreen expected = Simulated(c.script);
  std::vector<std::string> shown;
  WaitUntil([&] {
    shown = pane.Rows();
    return shown == expected.rows;
  });
  EXPECT_EQ(shown, expected.rows);
  EXPECT_EQ(pane.AttributeRows(), expected.attributes);
  for (int i = 0; i < c.escapesToEnd; ++i)
    pane.Send({"Escape"});
  EXPECT_EQ(pane.ExitStatus(), 0);
}

TEST_P(TerminalMouse, InXtermEndsOnKelvorinSimsScreen) {
  const MouseCase& c = GetParam();
  XtermWindow xterm(Kelvorin);
  ASSERT_TRUE(xterm.Started());
  ASSERT_TRUE(xterm.WaitFor("БЕТА ВЕРСИЯ"));
  if (c.key) xterm.Do(std::string("key ") + (std::string(c.key) == "Space" ? "space" : c.key));
  ASSERT_TRUE(xterm.WaitFor(c.shown));
  RestBeforeTheMouse();
  std::string at = "mousemove " + XtermWindow::CellPixel(c.column, c.row) + " ";
  switch (c.gesture) {
    case Gesture::Tap:
      xterm.Do(at + "click 1");
      break;
    case Gesture::Click:
      xterm.Do(at + "mousedown 1 sleep 0.03 mouseup 1");
      break;
    case Gesture::DoubleClick:
      xterm.Do(at + "click --repeat 2 --delay 20 1");
      break;
    case Gesture::DoubleClickApart:
      xterm.Do(at + "click --repeat 2 --delay 60 1");
      break;
    case Gesture::Held:
      xterm.Do(at + "mousedown 1");
      EXPECT_TRUE(xterm.WaitFor(c.heldUntil));
      xterm.Do("mouseup 1");
      break;
  }
  SimulatedScreen expected = Simulated(c.script);
  std::vector<std::string> shown;
  WaitUntil([&] {
    shown = xterm.Rows();
    return shown == expected.rows;
  });
  EXPECT_EQ(shown, expected.rows);
  for (int i = 0; i < c.escapesToEnd; ++i) {
    xterm.Do("key Escape");
    // Apart, or the second would run into the first as Alt+Esc.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  EXPECT_EQ(xterm.ExitStatus(), 0);
}

// The options' rows are 9 to 18, the drive list's B: is at (36, 13) and its down arrow at
// (40, 15).
INSTANTIATE_TEST_SUITE_P(
    Gestures, TerminalMouse,
    testing::Values(MouseCase{"TapTicksAnOption", nullptr, "[ ]", Gesture::Tap, 10, 12, nullptr,
                              "click 10,12 dump"},
                    MouseCase{"ClickTicksAnOption", nullptr, "[ ]", Gesture::Click, 10, 12, nullptr,
                              "click 10,12 dump"},
                    MouseCase{"DoubleClickClosesTheDriveList", "F10", " B:", Gesture::DoubleClick,
                              36, 13, nullptr, "F10 dclick 36,13 dump"},
                    MouseCase{"DoubleClickApartClosesTheDriveList", "F10", " B:",
                              Gesture::DoubleClickApart, 36, 13, nullptr, "F10 dclick 36,13 dump"},
                    // A double click on an entry of the focused list is no click: the tick stays.
                    MouseCase{"DoubleClickLeavesATickedOption", "Space", "[X]",
                              Gesture::DoubleClick, 10, 9, nullptr, "Space dclick 10,9 dump"},
                    MouseCase{"HeldButtonScrollsTheDriveListToItsEnd", "F10", " B:", Gesture::Held,
                              40, 15, " Z:", "F10 press 40,15 wait 2000 release dump", 2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
