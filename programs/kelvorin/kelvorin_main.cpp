// kelvorin: the whole shell in a terminal. The program's own code runs unchanged on the emulated
// PC; this file only binds that PC to the terminal and to the host (the scanner is a host
// program: KELVORIN_SCANNER, a path or a name on PATH, else miravelt on PATH; with none, the way
// out says what to set).
//
// Keys as on the PC: Tab, Shift+Tab, Enter, Esc, Space, the cursor keys, F10 (the drive list);
// Ctrl+C is the ordinary key 3; Ctrl+Break is the terminal's Break key where it sends one,
// Ctrl+\ otherwise. The mouse works where the terminal reports it.
//
// Exit status: the program's exit code; 1 when standard input or output is not a terminal; 2
// when KELVORIN_SCANNER names nothing that can run, said on standard error before the terminal
// is touched; 70 when the program made a call that the emulated PC does not emulate, said on
// standard error ("kelvorin: INT 21h AX=3D00h is not emulated") once the terminal is put back.
//
// The terminal's facts come from terminfo for TERM (with COLORTERM and NO_COLOR), its charset from
// the locale. A TERM that names no terminal kelvorin can draw on is said on standard error before
// the terminal is touched, with status 1.
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/emulated/machine.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/terminal/host_program.h"
#include "platform/terminal/scanner_choice.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminal_pc.h"
#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/terminal_session.h"
#include "shell/program.h"

namespace {

constexpr int BadScannerExit = 2;
constexpr char NoScannerAdvice[] =
    "kelvorin: no scanner was found: set KELVORIN_SCANNER to one (miravelt, miravelt-clamav or a "
    "path) or put miravelt on PATH\n";

// What the program left above the console cursor (the closing notice, or "^C"), written to the
// terminal's own screen after the alternate one is gone, as the PC's screen keeps it.
std::string TextAboveCursor(const emulated::ScreenImage& screen,
                            const terminal::TerminalCharset& charset) {
  std::string text;
  for (int row = 0; row + 1 < screen.cursorRow && row < screen.rows; ++row) {
    std::string line;
    for (int column = 0; column < screen.columns; ++column)
      line += charset.Glyph(screen.cells[(row * screen.columns + column) * 2]);
    while (!line.empty() && line.back() == ' ')
      line.pop_back();
    text += line + "\n";
  }
  return text;
}

// The scanner's end leaves through DOS's exit, which unwinds past the entry: the guard puts the
// mouse reports back either way.
class MouseOffWhileChildRuns {
 public:
  MouseOffWhileChildRuns(terminal::TerminalSession& session,
                         const terminal::TerminalCapabilities& capabilities)
      : session_(session), capabilities_(capabilities) {
    session_.Write(terminal::TerminalRenderer::MouseReportingOff(capabilities_));
  }
  ~MouseOffWhileChildRuns() {
    session_.Write(terminal::TerminalRenderer::MouseReportingOn(capabilities_));
  }
  MouseOffWhileChildRuns(const MouseOffWhileChildRuns&) = delete;
  MouseOffWhileChildRuns& operator=(const MouseOffWhileChildRuns&) = delete;

 private:
  terminal::TerminalSession& session_;
  const terminal::TerminalCapabilities& capabilities_;
};

}  // namespace

int main() {
  terminal::ScannerChoice scanner =
      terminal::ChooseScanner(std::getenv("KELVORIN_SCANNER"), std::getenv("PATH"));
  if (!scanner.problem.empty()) {
    std::fprintf(stderr, "kelvorin: %s\n", scanner.problem.c_str());
    return BadScannerExit;
  }
  std::setlocale(LC_ALL, "");
  terminal::CapabilitiesLookup lookup = terminal::CapabilitiesFromTerminfo(
      std::getenv("TERM"), std::getenv("COLORTERM"), std::getenv("NO_COLOR"));
  if (!lookup.problem.empty()) {
    std::fprintf(stderr, "kelvorin: %s\n", lookup.problem.c_str());
    return 1;
  }
  const terminal::TerminalCapabilities& capabilities = lookup.capabilities;
  terminal::TerminalCharset charset = terminal::TerminalCharset::OfLocale();
  terminal::TerminalSession session{terminal::TerminalRenderer::EnterSequence(capabilities),
                                    terminal::TerminalRenderer::LeaveSequence(capabilities)};
  if (!session.Active()) {
    std::fputs("kelvorin: standard input and output must be a terminal\n", stderr);
    return 1;
  }
  // Without colour the PC is a monochrome one, so that the program chooses its monochrome
  // scheme, as on an MDA.
  bool monochrome = capabilities.colours == terminal::ColourMode::Monochrome;
  emulated::Machine pc{monochrome ? emulated::Profile::Mda() : emulated::Profile{}};
  terminal::TerminalPc screen(pc, session, capabilities, charset);
  if (scanner.path) {
    terminal::RegisterScanner(pc, terminal::HostProgram(*scanner.path, terminal::WindowSize{}, 0,
                                                        [&] { screen.DrawFrame(); }));
  }
  emulated::RunResult result;
  try {
    result = pc.Run([] { shell::KelvorinMain(); });
  } catch (const emulated::UnemulatedCall& call) {
    // Uncaught, it would end the process with the terminal still raw and the message on the
    // alternate screen, which the restore then clears.
    session.Close();
    return emulated::ReportUnemulatedCall("kelvorin", call, stderr);
  }
  session.Close();
  std::fputs(TextAboveCursor(pc.Screen(), charset).c_str(), stdout);
  if (!scanner.path) std::fputs(NoScannerAdvice, stderr);
  return result.ended ? result.exitCode : 0;
}
