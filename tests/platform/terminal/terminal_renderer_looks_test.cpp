// How the renderer's output follows the terminal's capabilities: 8 colours with bold for the
// bright half, cursor shapes and hiding only where the terminal has them, and the enter and leave
// sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_renderer.h"
#include "tests/platform/terminal/model_terminal.h"

namespace {

using terminal::ColourMode;
using terminal::TerminalCapabilities;
using terminal::TerminalRenderer;
using terminal_test::Frame;
using terminal_test::HiddenStart;

struct Step {
  uint8_t attribute;
  std::string sgr;
};

// One frame after another, the letter A at (1, 1) in each attribute, from 07h; the SGR that each
// sends.
void ExpectSgrSteps(const TerminalCapabilities& capabilities, const std::vector<Step>& steps) {
  Frame frame(1, 1);
  frame.Put(1, 1, "A", 0x07);
  frame.cursorStartLine = HiddenStart;
  TerminalRenderer renderer(capabilities);
  renderer.Render(frame.Image());
  for (const Step& step : steps) {
    frame.Put(1, 1, "A", step.attribute);
    EXPECT_EQ(renderer.Render(frame.Image()), "\r" + step.sgr + "A")
        << std::hex << int(step.attribute);
  }
}

TEST(TerminalRendererLooks, EightColoursShowTheBrightHalfInBold) {
  ExpectSgrSteps({.colours = ColourMode::Eight},
                 {{0x0F, "\x1b[1m"},              // bold on
                  {0x1F, "\x1b[44m"},             // a background alone
                  {0x1E, "\x1b[33m"},             // yellow stays bold
                  {0x16, "\x1b[0;33;44m"},        // bold off: reset, then all anew
                  {0x9C, "\x1b[31;1;5m"},         // bold and blink on
                  {0x1C, "\x1b[0;31;44;1m"},      // blink off
                  {0x4A, "\x1b[32;41m"}});
}

TEST(TerminalRendererLooks, EightColoursWithoutBoldShowNoIntensity) {
  ExpectSgrSteps({.colours = ColourMode::Eight, .bold = false},
                 {{0x0F, ""}, {0x1E, "\x1b[33;44m"}});
}

TEST(TerminalRendererLooks, CursorShapeAndHidingOnlyWhereTheTerminalHasThem) {
  Frame frame(4, 2);
  frame.Put(1, 1, "abcd", 0x07);
  frame.Put(1, 2, "efgh", 0x07);
  frame.cursorColumn = 3;
  frame.cursorRow = 2;
  frame.cursorStartLine = terminal_test::UnderlineStart;
  struct CursorCase {
    std::string name;
    TerminalCapabilities capabilities;
    std::string shown;   // after the cells, for the underline cursor at (3, 2)
    std::string hidden;  // when the program hides it next
  };
  const std::string cells = "\x1b[0m\x1b[2J\x1b[H\x1b[0;37;40mabcd\r\nefgh\x1b[3G";
  for (const CursorCase& c : std::vector<CursorCase>{
           {"xterm with shapes", {}, "\x1b[4 q\x1b[?25h", "\x1b[?25l"},
           {"no shapes", {.cursorShapes = false}, "\x1b[?25h", "\x1b[?25l"},
           {"no hiding", {.hideCursor = ""}, "\x1b[4 q", ""},
           {"cnorm to show",
            {.hideCursor = "\x1b[?25l\x1b[?1c", .showCursor = "\x1b[?25h\x1b[?0c"},
            "\x1b[4 q\x1b[?25h\x1b[?0c",
            "\x1b[?25l\x1b[?1c"},
       }) {
    TerminalRenderer renderer(c.capabilities);
    EXPECT_EQ(renderer.Render(frame.Image()), cells + c.shown) << c.name;
    frame.cursorStartLine = HiddenStart;
    EXPECT_EQ(renderer.Render(frame.Image()), c.hidden) << c.name;
    frame.cursorStartLine = terminal_test::UnderlineStart;
  }
}

TEST(TerminalRendererLooks, EnterAndLeaveFollowTheTerminal) {
  struct SequenceCase {
    std::string name;
    TerminalCapabilities capabilities;
    std::string enter;
    std::string leave;
  };
  const std::string mouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1006h";
  const std::string mouseOff = "\x1b[?1006l\x1b[?1002l\x1b[?1000l";
  for (const SequenceCase& c : std::vector<SequenceCase>{
           {"xterm", {}, "\x1b[?1049h\x1b[0m\x1b[2J" + mouseOn,
            mouseOff + "\x1b[0 q\x1b[?25h\x1b[0m\x1b[?1049l"},
           // Without an alternate screen the screen is cleared on leaving, so that the closing
           // notice written after it starts at the top.
           {"no alternate screen, no mouse, no shapes",
            {.cursorShapes = false, .enterScreen = "", .leaveScreen = "", .mouse = false},
            "\x1b[0m\x1b[2J", "\x1b[?25h\x1b[0m\x1b[2J\x1b[H"},
           {"terminfo's own strings",
            {.resetCursorShape = "\x1b[2 q",
             .enterScreen = "\x1b[?1049h\x1b[22;0;0t",
             .leaveScreen = "\x1b[?1049l\x1b[23;0;0t"},
            "\x1b[?1049h\x1b[22;0;0t\x1b[0m\x1b[2J" + mouseOn,
            mouseOff + "\x1b[2 q\x1b[?25h\x1b[0m\x1b[?1049l\x1b[23;0;0t"},
       }) {
    EXPECT_EQ(TerminalRenderer::EnterSequence(c.capabilities), c.enter) << c.name;
    EXPECT_EQ(TerminalRenderer::LeaveSequence(c.capabilities), c.leave) << c.name;
    EXPECT_EQ(TerminalRenderer::MouseReportingOn(c.capabilities),
              c.capabilities.mouse ? mouseOn : "")
        << c.name;
  }
}

}  // namespace
