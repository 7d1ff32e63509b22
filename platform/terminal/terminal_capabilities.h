// What the terminal can be sent, as terminfo (ncurses' libtinfo) describes the terminal that TERM
// names, with COLORTERM and NO_COLOR from the environment. The renderer speaks ECMA-48 (CUP, CHA,
// CUF, CUB, SGR, ED, EL, SU and DEC's scroll margins) in its shortest forms; the facts below say
// which of those sequences this terminal has. A capability counts only where terminfo gives it in
// the form that the renderer writes, so a terminal with other conventions loses the feature
// rather than receiving bytes it would misread.
//
// The defaults are an xterm's that has cursor shapes: the renderer's tests build the struct by
// hand from them, without a terminal.
#pragma once

#include <cstdint>
#include <string>

namespace terminal {

// How the PC's attributes reach the terminal.
enum class ColourMode : uint8_t {
  Standard,    // the terminal's 8 colours and their bright variants (SGR 90-97): 16 or more
  Direct,      // the CGA palette exactly, as 24-bit SGR (COLORTERM=truecolor or 24bit)
  Eight,       // 8 colours: a bright foreground is its colour in bold
  Monochrome,  // no colour: an MDA's attributes as bold, underline, reverse and blink
};

// Direct when COLORTERM (null when unset) says the terminal takes 24-bit colour, else Standard.
ColourMode ColourModeFromEnvironment(const char* colorterm);

struct TerminalCapabilities {
  ColourMode colours = ColourMode::Standard;
  // SGR 1, 4, 7 and 5 (terminfo's bold, smul, rev, blink): intensity on 8 colours and the
  // monochrome attributes.
  bool bold = true;
  bool underline = true;
  bool reverse = true;
  bool blink = true;
  // Moves besides CUP, which every terminal that kelvorin starts on has: CHA (hpa), CUF (cuf),
  // CUB (cub).
  bool columnAddress = true;
  bool cursorForward = true;
  bool cursorBackward = true;
  // A character in the last column wraps at once (am without xenl): the cursor's place is then
  // unknown, and the last cell of the last row is never written, since it would scroll.
  bool wrapsAtOnce = false;
  // Scrolling: DECSTBM margins (csr); SU (indn), else a line feed on the bottom margin (ind).
  bool scrollRegion = true;
  bool scrollUp = true;
  bool lineFeedScrolls = true;
  // EL (el), and whether erased and scrolled-in cells take the pen's background (bce) rather
  // than the terminal's own.
  bool eraseLine = true;
  bool backColourErase = true;
  // DECSCUSR (Ss) and the sequence that puts the terminal's own shape back (Se).
  bool cursorShapes = true;
  std::string resetCursorShape = "\x1b[0 q";
  // civis and what shows the cursor again; empty where the cursor cannot be hidden.
  std::string hideCursor = "\x1b[?25l";
  std::string showCursor = "\x1b[?25h";
  // smcup and rmcup; empty where the terminal has no alternate screen.
  std::string enterScreen = "\x1b[?1049h";
  std::string leaveScreen = "\x1b[?1049l";
  // The terminal reports the mouse (kmous): kelvorin asks for SGR reports.
  bool mouse = true;
};

// The capabilities, or why kelvorin cannot start on this terminal (`problem`, one line).
struct CapabilitiesLookup {
  TerminalCapabilities capabilities;
  std::string problem;
};

// From terminfo for `term` (TERM; null when unset), `colorterm` (COLORTERM) and `noColor`
// (NO_COLOR: set and not empty, no colour at all). A terminal without colours is monochrome
// too. Nothing is written to the terminal.
CapabilitiesLookup CapabilitiesFromTerminfo(const char* term, const char* colorterm,
                                            const char* noColor);

}  // namespace terminal
