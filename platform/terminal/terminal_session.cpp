#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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
// Written to by SIGWINCH, so that a wait for input blocking in poll wakes up for it even when
// the signal came just before the wait began.
int resizeWake[2] = {-1, -1};

constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV,
                                 SIGBUS, SIGFPE,  SIGILL, SIGABRT};

// Every byte out, however a slow terminal takes them: a signal or a full buffer only delays the
// rest. Async-signal-safe.
void WriteAll(const char* bytes, size_t length) {
  while (length > 0) {
    ssize_t written = ::write(STDOUT_FILENO, bytes, length);
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EAGAIN) {
      pollfd out = {STDOUT_FILENO, POLLOUT, 0};
      poll(&out, 1, -1);
      continue;
    }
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
  char byte = 0;
  (void)!::write(resizeWake[1], &byte, 1);
}

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = SA_RESTART;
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
  if (resizeWake[0] < 0 && pipe2(resizeWake, O_CLOEXEC | O_NONBLOCK) != 0) resizeWake[0] = -1;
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
  char bytes[64];
  while (resizeWake[0] >= 0 && ::read(resizeWake[0], bytes, sizeof bytes) > 0) {
  }
  return resized.exchange(false);
}

int TerminalSession::ResizeFd() {
  return resizeWake[0];
}

void TerminalSession::Write(const std::string& bytes) {
  WriteAll(bytes.data(), bytes.size());
}

}  // namespace terminal
