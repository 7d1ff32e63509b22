// The terminal's facts as terminfo gives them, from the system's terminal database (ncurses-base):
// the terminals that kelvorin refuses and why, what each kind of terminal has, and the colours
// that COLORTERM and NO_COLOR choose.
#include "platform/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using terminal::CapabilitiesFromTerminfo;
using terminal::CapabilitiesLookup;
using terminal::ColourMode;
using terminal::TerminalCapabilities;

TEST(TerminalCapabilities, RefusesWhatCannotBeDrawnOn) {
  struct Refusal {
    const char* term;
    std::string problem;
  };
  for (const Refusal& c : std::vector<Refusal>{
           {nullptr, "TERM is not set, so the terminal is not known"},
           {"", "TERM is not set, so the terminal is not known"},
           {"dumb", "the terminal 'dumb' cannot address the cursor (TERM)"},
           {"kelvorin-no-such-terminal",
            "the terminal 'kelvorin-no-such-terminal' is not in the terminal database (TERM)"},
           {"vt52", "the terminal 'vt52' does not address the cursor as ECMA-48 does (TERM)"},
       }) {
    EXPECT_EQ(CapabilitiesFromTerminfo(c.term, nullptr, nullptr).problem, c.problem)
        << (c.term ? c.term : "unset");
  }
}

// The facts of a few terminals, each against its terminfo entry as Debian ships it.
TEST(TerminalCapabilities, TakesEachTerminalsFacts) {
  struct Facts {
    const char* term;
    TerminalCapabilities expected;
  };
  const std::string xtermEnter = "\x1b[?1049h\x1b[22;0;0t";
  const std::string xtermLeave = "\x1b[?1049l\x1b[23;0;0t";
  for (const Facts& c : std::vector<Facts>{
           // xterm's Se puts back the block, and its smcup saves the title too.
           {"xterm-256color",
            {.resetCursorShape = "\x1b[2 q", .enterScreen = xtermEnter, .leaveScreen = xtermLeave}},
           {"xterm",
            {.colours = ColourMode::Eight,
            .resetCursorShape = "\x1b[2 q",
            .enterScreen = xtermEnter,
            .leaveScreen = xtermLeave}},
           // tmux's: shapes, but no back-colour erase.
           {"tmux-256color", {.backColourErase = false, .resetCursorShape = "\x1b[2 q"}},
           {"screen",
            {.colours = ColourMode::Eight,
            .backColourErase = false,
            .cursorShapes = false,
            .resetCursorShape = ""}},
           // The Linux console: 8 colours, no SU, no alternate screen, civis of its own.
           {"linux",
            {.colours = ColourMode::Eight,
            .scrollUp = false,
            .cursorShapes = false,
            .resetCursorShape = "",
            .hideCursor = "\x1b[?25l\x1b[?1c",
            .showCursor = "\x1b[?25h\x1b[?0c",
            .enterScreen = "",
            .leaveScreen = ""}},
           // A VT100: no colour, no CHA, no EL to the background, nothing to hide the cursor.
           {"vt100",
            {.colours = ColourMode::Monochrome,
            .columnAddress = false,
            .scrollUp = false,
            .backColourErase = false,
            .cursorShapes = false,
            .resetCursorShape = "",
            .hideCursor = "",
            .showCursor = "",
            .enterScreen = "",
            .leaveScreen = "",
            .mouse = false}},
           // ANSI: a character in the last column wraps at once.
           {"ansi",
            {.colours = ColourMode::Eight,
            .wrapsAtOnce = true,
            .scrollRegion = false,
            .backColourErase = false,
            .cursorShapes = false,
            .resetCursorShape = "",
            .hideCursor = "",
            .showCursor = "",
            .enterScreen = "",
            .leaveScreen = "",
            .mouse = false}},
       }) {
    SCOPED_TRACE(c.term);
    CapabilitiesLookup lookup = CapabilitiesFromTerminfo(c.term, nullptr, nullptr);
    ASSERT_EQ(lookup.problem, "");
    const TerminalCapabilities& got = lookup.capabilities;
    const TerminalCapabilities& want = c.expected;
    EXPECT_EQ(got.colours, want.colours);
    EXPECT_EQ(got.bold, want.bold);
    EXPECT_EQ(got.underline, want.underline);
    EXPECT_EQ(got.reverse, want.reverse);
    EXPECT_EQ(got.blink, want.blink);
    EXPECT_EQ(got.columnAddress, want.columnAddress);
    EXPECT_EQ(got.cursorForward, want.cursorForward);
    EXPECT_EQ(got.cursorBackward, want.cursorBackward);
    EXPECT_EQ(got.wrapsAtOnce, want.wrapsAtOnce);
    EXPECT_EQ(got.scrollRegion, want.scrollRegion);
    EXPECT_EQ(got.scrollUp, want.scrollUp);
    EXPECT_EQ(got.lineFeedScrolls, want.lineFeedScrolls);
    EXPECT_EQ(got.eraseLine, want.eraseLine);
    EXPECT_EQ(got.backColourErase, want.backColourErase);
    EXPECT_EQ(got.cursorShapes, want.cursorShapes);
    EXPECT_EQ(got.resetCursorShape, want.resetCursorShape);
    EXPECT_EQ(got.hideCursor, want.hideCursor);
    EXPECT_EQ(got.showCursor, want.showCursor);
    EXPECT_EQ(got.enterScreen, want.enterScreen);
    EXPECT_EQ(got.leaveScreen, want.leaveScreen);
    EXPECT_EQ(got.mouse, want.mouse);
  }
}

TEST(TerminalCapabilities, ColourtermAndNoColorChooseTheColours) {
  struct ColourCase {
    const char* term;
    const char* colorterm;
    const char* noColor;
    ColourMode colours;
  };
  for (const ColourCase& c : std::vector<ColourCase>{
           {"xterm-256color", "truecolor", nullptr, ColourMode::Direct},
           {"xterm-256color", "24bit", nullptr, ColourMode::Direct},
           {"xterm-256color", "256color", nullptr, ColourMode::Standard},
           {"xterm", "truecolor", nullptr, ColourMode::Direct},
           // A terminal without colours has none, whatever COLORTERM says.
           {"vt100", "truecolor", nullptr, ColourMode::Monochrome},
           {"xterm-256color", nullptr, "1", ColourMode::Monochrome},
           {"xterm-256color", "truecolor", "yes", ColourMode::Monochrome},
           // Set but empty is as unset.
           {"xterm-256color", nullptr, "", ColourMode::Standard},
       }) {
    EXPECT_EQ(CapabilitiesFromTerminfo(c.term, c.colorterm, c.noColor).capabilities.colours,
              c.colours)
        << c.term << " COLORTERM=" << (c.colorterm ? c.colorterm : "unset")
        << " NO_COLOR=" << (c.noColor ? c.noColor : "unset");
  }
}

}  // namespace
