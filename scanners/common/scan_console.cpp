#include "scanners/common/scan_console.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "scanners/common/report_file.h"
#include "scanners/common/scan_place.h"

namespace scanner {

namespace {

constexpr std::string_view LineEnd = "\r\n";
constexpr std::string_view InfectedHeading = "Infected files:";
constexpr int TerminalSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// The terminal's settings while a key is read, for the signal handler to put back.
termios savedTerminal;

void RestoreAndRaise(int signal) {
  tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  ::signal(signal, SIG_DFL);
  raise(signal);
}

void Write(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

// The answer to `question`: one key from the terminal on standard input, read without echo and
// without waiting for Enter, after the keys typed before the question was shown are dropped (a
// key meant for the scan must not answer it). The terminal's settings come back however the read
// ends. 0 at the end of input.
char AskForKey(std::string_view question) {
  if (tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return 0;
  struct sigaction restoring = {}, previous[std::size(TerminalSignals)] = {};
  restoring.sa_handler = RestoreAndRaise;
  for (size_t i = 0; i < std::size(TerminalSignals); ++i)
    sigaction(TerminalSignals[i], &restoring, &previous[i]);
  termios raw = savedTerminal;
  raw.c_lflag &= tcflag_t(~(ICANON | ECHO));
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  Write(question);
  char key = 0;
  while (read(STDIN_FILENO, &key, 1) < 0 && errno == EINTR) {
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
  for (size_t i = 0; i < std::size(TerminalSignals); ++i)
    sigaction(TerminalSignals[i], &previous[i], nullptr);
  return key;
}

}  // namespace

void ScanConsole::Line(std::string_view text) {
  std::string line = std::string(text) + std::string(LineEnd);
  Write(line);
  report_ += line;
}

void ScanConsole::Infected(std::string_view text) {
  Line(text);
  infected_.emplace_back(text);
}

void ScanConsole::Summary(size_t checked, size_t infected, size_t notChecked) {
  if (!infected_.empty()) {
    Line(InfectedHeading);
    for (const std::string& line : infected_)
      Line(line);
  }
  std::string line =
      "Files checked: " + std::to_string(checked) + ", infected: " + std::to_string(infected);
  if (notChecked > 0) line += ", not checked: " + std::to_string(notChecked);
  Line(line);
}

std::optional<std::string> ScanConsole::WriteReport(const std::string& name) const {
  return ReplaceReport(name, report_);
}

bool ScanConsole::AskYes(std::string_view question, std::string_view about) {
  if (!isatty(STDIN_FILENO)) return false;
  std::string asked = about.empty() ? "" : std::string(about) + std::string(LineEnd);
  char key = AskForKey(asked.append(question));
  bool yes = key == 'y' || key == 'Y';
  Write(yes ? "Y" : "N");
  Write(LineEnd);
  return yes;
}

std::string PseudoFileNote(const char* fileSystem) {
  return std::string("not checked: a file of the kernel's ") + fileSystem + " file system";
}

bool OfferNextDiskette(ScanConsole& console, const ScanCommand& command) {
  return !command.noNextDiskette && console.AskYes("Check the next diskette (Y/N)? ");
}

void SaveReport(ScanConsole& console, const ScanCommand& command) {
  if (command.reportName.empty()) return;
  if (std::optional<std::string> why = console.WriteReport(command.reportName))
    console.Line("Cannot write the report " + Shown(command.reportName) + ": " + *why);
  else
    console.Line("Report: " + Shown(AbsoluteName(command.reportName)));
}

}  // namespace scanner
