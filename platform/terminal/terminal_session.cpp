#include "platform/terminal/terminal_session.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>

namespace terminal {

namespace {

// What the signal handlers need, kept where they can reach it without allocating.
termios savedSettings;
bool settingsSaved = false;
char leaveBytes[256];
size_t leaveLength = 0;
std::atomic<bool> resized{false};

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGBUS, SIGFPE,  SIGILL, SIGABRT};

void WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = ::write(STDOUT_FILENO, bytes, length);
    if (written <= 0) return;
    bytes += written;
    length -= size_t(written);
  }
}

// Async-signal-safe: only write and tcsetattr.
void Restore() {
  if (!settingsSaved) return;
  WriteAll(leaveBytes, leaveLength);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
  settingsSaved = false;
}

void OnEndingSignal(int signal) {
  Restore();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void OnResize(int) {
  resized = true;
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

}  // namespace

TerminalSession::TerminalSession(std::string enter, std::string leave) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return;
  if (tcgetattr(STDIN_FILENO, &savedSettings) != 0) return;
  leaveLength = std::min(leave.size(), sizeof leaveBytes);
  std::memcpy(leaveBytes, leave.data(), leaveLength);
  settingsSaved = true;
  for (int signal : EndingSignals)
    Install(signal, OnEndingSignal);
  Install(SIGWINCH, OnResize);

  // Raw: every byte as it comes, no echo, no signals from Ctrl+C or Ctrl+\ (they are keys of
  // the PC), no translation of CR.
  termios raw = savedSettings;
  cfmakeraw(&raw);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
  Write(enter);
  active_ = true;
}

TerminalSession::~TerminalSession() {
  Close();
}

void TerminalSession::Close() {
  Restore();
  active_ = false;
}

bool TerminalSession::WindowSize(int& columns, int& rows) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

bool TerminalSession::TakeResized() {
  return resized.exchange(false);
}

void TerminalSession::Write(const std::string& bytes) {
  WriteAll(bytes.data(), bytes.size());
}

}  // namespace terminal
