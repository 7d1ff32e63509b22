/*
 * Turns changes of PC text attributes, cursor moves and scroll margins into ECMA-48 control
 * sequences. An attribute change goes through AppendAttributeChange, which picks one of three
 * builders by the terminal's colour mode; the builder collects SGR numbers in an SgrParameters,
 * which then writes them as a single sequence. The builders compare the old attribute with the new
 * one and name just what differs, or start with a reset when the old one is unknown. Nothing is
 * kept between calls, so the caller must remember what the terminal was last told.
 */
#include "platform/terminal/ecma48.h"

#include <array>

namespace terminal {

namespace {

constexpr uint8_t ForegroundMask = 0x0F;
constexpr uint8_t BackgroundShift = 4;
// Three bits, since bit 7 of the attribute is blink: 9Eh has background 1, not 9.
constexpr uint8_t BackgroundMask = 0x07;
constexpr uint8_t ColourBits = 0x77;  // the colours without intensity and blink

constexpr uint8_t MonoNothing = 0x00;
constexpr uint8_t MonoUnderline = 0x01;
constexpr uint8_t MonoReverse = 0x70;

// The PC numbers its colours blue = 1, red = 4; ANSI red = 1, blue = 4: bits 0 and 2 swap.
constexpr std::array<uint8_t, 8> AnsiColourOfPc = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int AnsiForeground = 30;
constexpr int AnsiBrightForeground = 90;
constexpr int AnsiBackground = 40;
constexpr int SgrReset = 0;
constexpr int SgrBold = 1;
constexpr int SgrUnderline = 4;
constexpr int SgrBlink = 5;
constexpr int SgrReverse = 7;
constexpr int SgrBlinkOff = 25;

// Indexed by the PC's colour number, each entry 0xRRGGBB. Backgrounds reach just the first eight.
constexpr std::array<uint32_t, 16> CgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

constexpr std::string_view Csi = "\x1b[";

// SGR parameters, ';'-separated, for one attribute byte.
class SgrParameters {
 public:
  void Add(int value) {
    if (!text_.empty()) text_ += ';';
    text_ += std::to_string(value);
  }
  // Colour 6, AA5500h, after selector 38 gives 38;2;170;85;0.
  void AddRgb(int selector, uint32_t rgb) {
    Add(selector);
    Add(2);
    Add(int(rgb >> 16));
    Add(int((rgb >> 8) & 0xFF));
    Add(int(rgb & 0xFF));
  }
  void AppendTo(std::string& out) const {
    // A change the terminal cannot show, such as blink without that capability, leaves no
    // parameters. Writing the sequence anyway would give ESC [ m, which terminals take as a full
    // reset.
    if (text_.empty()) return;
    out += Csi;
    out += text_;
    out += 'm';
  }

 private:
  std::string text_;
};

uint8_t Foreground(uint8_t attribute) {
  return attribute & ForegroundMask;
}
uint8_t Background(uint8_t attribute) {
  return (attribute >> BackgroundShift) & BackgroundMask;
}

// 16 colours or 24-bit: the colours change alone; blink has its own off (25).
void AddColourChange(SgrParameters& parameters, const TerminalCapabilities& capabilities,
                     std::optional<uint8_t> from, uint8_t to) {
  bool direct = capabilities.colours == ColourMode::Direct;
  // With no known old attribute the reset comes first, as it would wipe out any colour set before
  // it. For 1Eh the standard mode then gives 0;93;44.
  if (!from) parameters.Add(SgrReset);
  if (!from || Foreground(*from) != Foreground(to)) {
    uint8_t colour = Foreground(to);
    if (direct) {
      parameters.AddRgb(38, CgaPalette[colour]);
    } else {
      // Intensity lies in the colour number itself here, so bold is not sent.
      int base = Bright(colour) ? AnsiBrightForeground : AnsiForeground;
      parameters.Add(base + AnsiColourOfPc[colour & ~BrightBit]);
    }
  }
  if (!from || Background(*from) != Background(to)) {
    if (direct) {
      parameters.AddRgb(48, CgaPalette[Background(to)]);
    } else {
      parameters.Add(AnsiBackground + AnsiColourOfPc[Background(to)]);
    }
  }
  // After a reset blink is already off, so an empty `from` calls for a parameter only when the new
  // attribute blinks.
  if (capabilities.blink && (from ? Blinks(*from) != Blinks(to) : Blinks(to))) {
    parameters.Add(Blinks(to) ? SgrBlink : SgrBlinkOff);
  }
}

// 8 colours: the bright half is bold. A terminal of so few colours may not know ECMA-48's
// parameters that turn one attribute off (22, 25; a VT100 has none), so turning bold or blink off
// resets all and names the rest anew.
void AddEightColourChange(SgrParameters& parameters, const TerminalCapabilities& capabilities,
                          std::optional<uint8_t> from, uint8_t to) {
  // From 1Eh to 17h bold must go, which gives 0;37;44; from 07h to 0Fh nothing turns off and 1
  // alone is enough.
  bool reset = !from || (Bright(*from) && !Bright(to)) || (Blinks(*from) && !Blinks(to));
  if (reset) parameters.Add(SgrReset);
  // Testing `reset` first also keeps an empty `from` from being read, since it is always true
  // then.
  if (reset || (Foreground(*from) & ~BrightBit) != (Foreground(to) & ~BrightBit)) {
    parameters.Add(AnsiForeground + AnsiColourOfPc[Foreground(to) & ~BrightBit]);
  }
  if (reset || Background(*from) != Background(to)) {
    parameters.Add(AnsiBackground + AnsiColourOfPc[Background(to)]);
  }
  if (capabilities.bold && Bright(to) && (reset || !Bright(*from))) parameters.Add(SgrBold);
  if (capabilities.blink && Blinks(to) && (reset || !Blinks(*from))) parameters.Add(SgrBlink);
}

// The four attributes of a monochrome look, each with its SGR and whether the terminal has it.
struct MonochromePart {
  bool (*in)(uint8_t look);
  int sgr;
  bool TerminalCapabilities::*has;
};

constexpr MonochromePart MonochromeParts[] = {
    {[](uint8_t look) { return Bright(look); }, SgrBold, &TerminalCapabilities::bold},
    {[](uint8_t look) { return (look & ColourBits) == MonoUnderline; }, SgrUnderline,
     &TerminalCapabilities::underline},
    {[](uint8_t look) { return Blinks(look); }, SgrBlink, &TerminalCapabilities::blink},
    {[](uint8_t look) { return (look & ColourBits) == MonoReverse; }, SgrReverse,
     &TerminalCapabilities::reverse},
};

// No colour at all: an attribute that turns off resets all, for the reason above.
void AddMonochromeChange(SgrParameters& parameters, const TerminalCapabilities& capabilities,
                         std::optional<uint8_t> from, uint8_t to) {
  bool reset = !from;
  // Once `reset` is true the rest is skipped, so an empty `from` is not dereferenced.
  for (const MonochromePart& part : MonochromeParts)
    reset = reset || (part.in(*from) && !part.in(to));
  if (reset) parameters.Add(SgrReset);
  for (const MonochromePart& part : MonochromeParts) {
    if (capabilities.*part.has && part.in(to) && (reset || !part.in(*from))) {
      parameters.Add(part.sgr);
    }
  }
}

}  // namespace

// Intensity and blink alone make nothing visible: 08h and 80h count as blank, like 00h.
bool MonochromeShows(uint8_t attribute) {
  return (attribute & ColourBits) != MonoNothing;
}

// Reduces a colour attribute to what a monochrome adapter tells apart: 1Eh becomes bright normal.
// A blank one loses its extras too, so MonochromeShows must be asked about the original attribute,
// not the look.
uint8_t MonochromeLook(uint8_t attribute) {
  uint8_t extras = attribute & (BrightBit | BlinkBit);
  switch (attribute & ColourBits) {
    case MonoNothing:
      return MonoNormal;
    case MonoUnderline:
      return MonoUnderline | extras;
    case MonoReverse:
      return MonoReverse | extras;
    default:
      return MonoNormal | extras;
  }
}

// `from` must be what the terminal shows now, or empty if that is unknown; empty never equals
// `to`, so the attribute is then sent in full. In monochrome mode the values are used as given,
// without a call to MonochromeLook.
void AppendAttributeChange(std::string& out, const TerminalCapabilities& capabilities,
                           std::optional<uint8_t> from, uint8_t to) {
  if (from == to) return;
  SgrParameters parameters;
  switch (capabilities.colours) {
    case ColourMode::Standard:
    case ColourMode::Direct:
      AddColourChange(parameters, capabilities, from, to);
      break;
    case ColourMode::Eight:
      AddEightColourChange(parameters, capabilities, from, to);
      break;
    case ColourMode::Monochrome:
      AddMonochromeChange(parameters, capabilities, from, to);
      break;
  }
  parameters.AppendTo(out);
}

// Counts from 1. A coordinate of 1 is the terminal's default and can be left out: ESC [ H for the
// corner, ESC [ 5 H for row 5, column 1. The row is still written before a column.
std::string CursorPosition(int column, int row) {
  std::string text{Csi};
  if (row != 1 || column != 1) text += std::to_string(row);
  if (column != 1) text += ';' + std::to_string(column);
  return text + 'H';
}

// `omittedCount` must be the value the terminal assumes for `final` when no number is given, or
// the shortened sequence would mean something else.
std::string CsiCount(int count, char final, int omittedCount) {
  std::string text{Csi};
  if (count != omittedCount) text += std::to_string(count);
  return text + final;
}

// Rows count from 1, both included. Terminals also move the cursor home on this sequence, so it
// has to be placed again afterwards.
std::string ScrollMargins(int top, int bottom) {
  return std::string(Csi) + std::to_string(top) + ';' + std::to_string(bottom) + 'r';
}

}  // namespace terminal
