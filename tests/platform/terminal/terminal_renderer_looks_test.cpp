// How the renderer's output follows the terminal's capabilities: 8 colours with bold for the
// bright half, an MDA's attributes without any colour, the glyphs of another charset, cursor
// shapes and hiding only where the terminal has them, and the enter and leave sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/terminal/terminal_renderer.h"
#include "tests/platform/terminal/model_terminal.h"

namespace {

using terminal::ColourMode;
using terminal::TerminalCapabilities;
using terminal::TerminalCharset;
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
                 {{0x0F, "\x1b[1m"},          // bold on
                  {0x1F, "\x1b[44m"},         // a background alone
                  {0x1E, "\x1b[33m"},         // yellow stays bold
                  {0x16, "\x1b[0;33;44m"},    // bold off: reset, then all anew
                  {0x9C, "\x1b[31;1;5m"},     // bold and blink on
                  {0x1C, "\x1b[0;31;44;1m"},  // blink off
                  {0x4A, "\x1b[32;41m"}});
}

TEST(TerminalRendererLooks, EightColoursWithoutBoldShowNoIntensity) {
  ExpectSgrSteps({.colours = ColourMode::Eight, .bold = false},
                 {{0x0F, ""}, {0x1E, "\x1b[33;44m"}});
}

// An MDA's attributes, from the normal look that the cleared screen has: 00h shows nothing
// (the A is not drawn), 01h underlines, 70h reverses, bit 3 is bold and bit 7 blink; the
// others are normal text.
TEST(TerminalRendererLooks, MonochromeDrawsAnMdasAttributes) {
  struct MdaCase {
    uint8_t attribute;
    std::string expected;
  };
  for (const MdaCase& c : std::vector<MdaCase>{
           {0x07, "\x1b[HA"},
           {0x0F, "\x1b[H\x1b[1mA"},
           {0x01, "\x1b[H\x1b[4mA"},
           {0x09, "\x1b[H\x1b[1;4mA"},
           {0x70, "\x1b[H\x1b[7mA"},
           {0x78, "\x1b[H\x1b[1;7mA"},
           {0x87, "\x1b[H\x1b[5mA"},
           {0xF0, "\x1b[H\x1b[5;7mA"},
           {0x00, ""},
           {0x08, ""},
           {0x80, ""},
           {0x1B, "\x1b[H\x1b[1mA"},
           {0x30, "\x1b[HA"},
           {0x71, "\x1b[HA"},
           {0x17, "\x1b[HA"},
       }) {
    Frame frame(1, 1, c.attribute);
    frame.Put(1, 1, "A", c.attribute);
    frame.cursorStartLine = HiddenStart;
    EXPECT_EQ(TerminalRenderer({.colours = ColourMode::Monochrome}).Render(frame.Image()),
              "\x1b[0m\x1b[2J" + c.expected + "\x1b[?25l")
        << std::hex << int(c.attribute);
  }
}

TEST(TerminalRendererLooks, MonochromeResetsWhatTurnsOff) {
  ExpectSgrSteps({.colours = ColourMode::Monochrome}, {{0x0F, "\x1b[1m"},
                                                       {0x09, "\x1b[4m"},
                                                       {0x01, "\x1b[0;4m"},
                                                       {0x70, "\x1b[0;7m"},
                                                       {0xF8, "\x1b[1;5m"},
                                                       {0x07, "\x1b[0m"}});
}

TEST(TerminalRendererLooks, MonochromeLeavesOutWhatTheTerminalLacks) {
  ExpectSgrSteps({.colours = ColourMode::Monochrome, .underline = false, .blink = false},
                 {{0x09, "\x1b[1m"}, {0x81, "\x1b[0m"}, {0x70, "\x1b[0;7m"}});
}

// Every SGR parameter of `bytes`.
std::vector<int> SgrParameters(const std::string& bytes) {
  std::vector<int> parameters;
  for (size_t at = bytes.find("\x1b["); at != std::string::npos; at = bytes.find("\x1b[", at + 1)) {
    size_t end = bytes.find_first_not_of("0123456789;", at + 2);
    if (end == std::string::npos || bytes[end] != 'm') continue;
    std::string text = bytes.substr(at + 2, end - at - 2);
    for (size_t from = 0; from <= text.size();) {
      size_t stop = std::min(text.find(';', from), text.size());
      parameters.push_back(stop == from ? 0 : std::stoi(text.substr(from, stop - from)));
      from = stop + 1;
    }
  }
  return parameters;
}

// A frame with every attribute there is, in monochrome: no SGR names a colour.
TEST(TerminalRendererLooks, MonochromeSendsNoColourAtAll) {
  Frame frame(16, 16);
  for (int attribute = 0; attribute < 256; ++attribute)
    frame.Put(1 + attribute % 16, 1 + attribute / 16, "x", uint8_t(attribute));
  TerminalRenderer renderer({.colours = ColourMode::Monochrome});
  std::string bytes = renderer.Render(frame.Image());
  frame.Put(1, 1, std::string(16, 'y'), 0x1E);
  bytes += renderer.Render(frame.Image());
  std::vector<int> parameters = SgrParameters(bytes);
  ASSERT_FALSE(parameters.empty());
  for (int parameter : parameters) {
    EXPECT_TRUE(parameter == 0 || parameter == 1 || parameter == 4 || parameter == 5 ||
                parameter == 7)
        << parameter;
  }
}

TEST(TerminalRendererLooks, GlyphsInTheTerminalsCharset) {
  Frame frame(8, 1);
  frame.Put(1, 1, std::string_view("\x80\xAF\xC9\xCD\xB0\x01\xB3\x18", 8), 0x07);
  frame.cursorStartLine = HiddenStart;
  struct CharsetCase {
    std::string codeset;
    std::string glyphs;
  };
  for (const CharsetCase& c : std::vector<CharsetCase>{
           {"UTF-8", "Ап╔═░☺│↑"},
           {"KOI8-R", "\xe1\xd0\xa5\xa0\x90?\x81^"},
           {"ISO-8859-5", "\xb0\xdf+-#?|^"},
           {"ANSI_X3.4-1968", "??+-#?|^"},
       }) {
    TerminalRenderer renderer({}, TerminalCharset::ForCodeset(c.codeset));
    EXPECT_EQ(renderer.Render(frame.Image()),
              "\x1b[0m\x1b[2J\x1b[H\x1b[0;37;40m" + c.glyphs + "\x1b[?25l")
        << c.codeset;
  }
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
           {"xterm",
            {},
            "\x1b[?1049h\x1b[0m\x1b[2J" + mouseOn,
            mouseOff + "\x1b[0 q\x1b[?25h\x1b[0m\x1b[?1049l"},
           // Without an alternate screen the screen is cleared on leaving, so that the closing
           // notice written after it starts at the top.
           {"no alternate screen, no mouse, no shapes",
            {.cursorShapes = false, .enterScreen = "", .leaveScreen = "", .mouse = false},
            "\x1b[0m\x1b[2J",
            "\x1b[?25h\x1b[0m\x1b[2J\x1b[H"},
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
