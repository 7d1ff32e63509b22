// kelvorin [FOLDER]: the whole shell in a terminal. The program's own code runs unchanged on the
// emulated PC; this file only binds that PC to the terminal and to the host (the scanner is a host
// program: KELVORIN_SCANNER, a path or a name on PATH, else miravelt on PATH). FOLDER is what
// " * " and an unmapped drive letter stand for in this run (run_folder.h).
//
// Keys as on the PC: Tab, Shift+Tab, Enter, Esc, Space, the cursor keys, F10 (the drive list);
// Ctrl+C is the ordinary key 3; Ctrl+Break is the terminal's Break key where it sends one,
// Ctrl+\ otherwise; Ctrl+Z suspends. The mouse works where the terminal reports it.
//
// --english, or KELVORIN_LANGUAGE=en, chooses the shell's English texts before it starts.
//
// Exit status: the program's exit code; 1 when standard input or output is not a terminal; 2
// when FOLDER is no folder, KELVORIN_LANGUAGE names no language of the program, or there is no
// scanner (KELVORIN_SCANNER names nothing that can
// run, or it is unset and no miravelt is on PATH), said on standard error before the terminal is
// touched; 70 when the program made a call that the emulated PC does not emulate, said on
// standard error ("kelvorin: INT 21h AX=3900h is not emulated") once the terminal is put back.
//
// The terminal's facts come from terminfo for TERM (with COLORTERM and NO_COLOR), its charset from
// the locale. A TERM that names no terminal kelvorin can draw on is said on standard error before
// the terminal is touched, with status 1.
#include <getopt.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "platform/emulated/machine.h"
#include "platform/emulated/unemulated_call.h"
#include "platform/terminal/host_program.h"
#include "platform/terminal/run_folder.h"
#include "platform/terminal/scanner_choice.h"
#include "platform/terminal/terminal_capabilities.h"
#include "platform/terminal/terminal_charset.h"
#include "platform/terminal/terminal_pc.h"
#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/terminal_session.h"
#include "programs/kelvorin/dialog_texts.h"
#include "shell/english/english_texts.h"
#include "shell/program.h"
#include "shell/shell_texts.h"

namespace {

constexpr int BadArgumentsExit = 2;  // a bad option or folder, or no scanner that can run
constexpr char Version[] = "kelvorin 3.5 beta\n";
constexpr char Usage[] =
    "usage: kelvorin [--english] [FOLDER]\n"
    "       kelvorin --help | --version\n"
    "The Kelvorin shell of the MIRAVELT anti-virus scanner, in this terminal (80 x 25 or more).\n"
    "--english draws the dialog, About and the closing notice in English.\n"
    "FOLDER (else the current folder) is what the drive \" * \" and a drive letter that no\n"
    "KELVORIN_DRIVE_<letter> maps stand for; the report KELVORIN.RPT goes to the current folder.\n"
    "Tab and Shift+Tab move, Space ticks an option, Up and Down move in the list, Enter presses\n"
    "the button, F10 opens the drive list, Esc ends; Ctrl+\\ is Ctrl+Break, Ctrl+Z suspends.\n"
    "Environment: KELVORIN_SCANNER (a path or a name on PATH; else miravelt on PATH),\n"
    "KELVORIN_DRIVE_<letter> (the folder a drive names), KELVORIN_CLAMAV_DB and\n"
    "KELVORIN_QUARANTINE (of miravelt-clamav), KELVORIN_LANGUAGE (en or ru), ESCDELAY,\n"
    "NO_COLOR, TERM, LANG.\n"
    "Exit status: 0; 255 after Ctrl+Break; 1 not a terminal; 2 a bad option, folder or language,\n"
    "or no scanner; 70 a call the emulated PC does not emulate. See kelvorin(1).\n";

struct CommandLine {
  std::optional<int> answered;  // --help, --version or a refusal: the exit code
  std::string folder;           // FOLDER's absolute path, or empty
  bool english = false;         // --english
};

CommandLine Answered(int exitCode) {
  CommandLine answered;
  answered.answered = exitCode;
  return answered;
}

// --help and --version answer and end; --english and one FOLDER are taken; anything else is
// refused.
CommandLine TakeCommandLine(int argc, char** argv) {
  static const option options[] = {{"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {"english", no_argument, nullptr, 'E'},
                                   {nullptr, 0, nullptr, 0}};
  CommandLine taken;
  opterr = 0;
  for (int c; (c = getopt_long(argc, argv, "hV", options, nullptr)) != -1;) {
    if (c == 'E') {
      taken.english = true;
      continue;
    }
    if (c == 'h' || c == 'V') {
      std::fputs(c == 'h' ? (Usage + kelvorin::DialogTextsTable()).c_str() : Version, stdout);
      return Answered(0);
    }
    std::fprintf(stderr, "kelvorin: unknown option %s\n%s", argv[optind - 1], Usage);
    return Answered(BadArgumentsExit);
  }
  if (optind == argc) return taken;
  if (optind + 1 < argc) {
    std::fprintf(stderr, "kelvorin: one folder at most: %s\n%s", argv[optind + 1], Usage);
    return Answered(BadArgumentsExit);
  }
  std::string why;
  std::optional<std::string> folder = terminal::RunFolder(argv[optind], why);
  if (!folder) {
    std::fprintf(stderr, "kelvorin: %s: %s\n", argv[optind], why.c_str());
    return Answered(BadArgumentsExit);
  }
  taken.folder = *folder;
  return taken;
}

// KELVORIN_LANGUAGE: "en" the English texts, "ru" (or unset, or empty) the program's own.
std::optional<bool> LanguageIsEnglish(const char* language) {
  std::string_view name = language ? language : "";
  if (name == "en") return true;
  if (name.empty() || name == "ru") return false;
  return std::nullopt;
}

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

int main(int argc, char** argv) {
  CommandLine commandLine = TakeCommandLine(argc, argv);
  if (commandLine.answered) return *commandLine.answered;
  std::optional<bool> languageIsEnglish = LanguageIsEnglish(std::getenv("KELVORIN_LANGUAGE"));
  if (!languageIsEnglish) {
    std::fprintf(stderr, "kelvorin: KELVORIN_LANGUAGE is en or ru, not '%s'\n",
                 std::getenv("KELVORIN_LANGUAGE"));
    return BadArgumentsExit;
  }
  if (commandLine.english || *languageIsEnglish) shell::MainTexts = &shell::EnglishTexts;
  terminal::ScannerChoice scanner =
      terminal::ChooseScanner(std::getenv("KELVORIN_SCANNER"), std::getenv("PATH"));
  if (!scanner.problem.empty()) {
    std::fprintf(stderr, "kelvorin: %s\n", scanner.problem.c_str());
    return BadArgumentsExit;
  }
  // Without a scanner Check would only flash "Bad command or file name".
  if (!scanner.path) {
    std::fputs(NoScannerAdvice, stderr);
    return BadArgumentsExit;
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
  // A scanner left running would outlive kelvorin: the signals that end kelvorin end it first.
  terminal::TerminalSession::OnEnding(terminal::EndRunningChildGroup);
  // Without colour the PC is a monochrome one, so that the program chooses its monochrome
  // scheme, as on an MDA.
  bool monochrome = capabilities.colours == terminal::ColourMode::Monochrome;
  emulated::Machine pc{monochrome ? emulated::Profile::Mda() : emulated::Profile{}};
  terminal::TerminalPc screen(pc, session, capabilities, charset,
                              terminal::EscTimeoutFromEnvironment(std::getenv("ESCDELAY")));
  terminal::HostProgram program(
      *scanner.path, terminal::WindowSize{}, 0, [&] { screen.DrawFrame(); },
      charset.IsUtf8() ? nullptr : &charset.Input(), commandLine.folder);
  terminal::RegisterScanner(pc, [&session, &capabilities, program](uint16_t psp) {
    MouseOffWhileChildRuns mouseOff(session, capabilities);
    program(psp);
  });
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
  return result.ended ? result.exitCode : 0;
}
