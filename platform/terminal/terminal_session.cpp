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
termios rawSettings;
bool settingsSaved = false;
char enterBytes[256];
size_t enterLength = 0;
char leaveBytes[256];
size_t leaveLength = 0;
void (*endingHook)() = nullptr;
std::atomic<bool> redrawWanted{false};
// Written to by SIGWINCH and SIGCONT, so that a wait for input blocking in poll wakes up for
// them even when the signal came just before the wait began.
int wakePipe[2] = {-1, -1};

// Every signal whose default ends the process: the terminal is put back first. SIGKILL and
// SIGSTOP cannot be caught; SIGTSTP stops, and is handled apart.
constexpr int EndingSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT,  SIGSEGV, SIGBUS,
                                 SIGFPE,  SIGILL,    SIGABRT, SIGPIPE,  SIGUSR1, SIGUSR2,
                                 SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,  SIGXFSZ, SIGSYS,
                                 SIGTRAP, SIGIO,     SIGPWR,  SIGSTKFLT};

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

void Install(int signal, void (*handler)(int));

void Wake() {
  char byte = 0;
  (void)!::write(wakePipe[1], &byte, 1);
}

// Async-signal-safe: only write and tcsetattr.
void PutBack() {
  WriteAll(leaveBytes, leaveLength);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedSettings);
}

void TakeOver() {
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &rawSettings);
  WriteAll(enterBytes, enterLength);
}

void Restore() {
  if (!settingsSaved) return;
  PutBack();
  settingsSaved = false;
}

void OnEndingSignal(int signal) {
  if (endingHook) endingHook();
  Restore();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Stopped from outside: the terminal as it was while the program sleeps, and taken again, the
// screen drawn whole, when it goes on.
void OnStop(int) {
  int savedErrno = errno;
  if (settingsSaved) PutBack();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  std::raise(SIGTSTP);
  // Here once SIGCONT has come; SIGTSTP is blocked again while the handler runs.
  Install(SIGTSTP, OnStop);
  if (settingsSaved) TakeOver();
  redrawWanted = true;
  Wake();
  errno = savedErrno;
}

void OnResize(int) {
  redrawWanted = true;
  Wake();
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
  enterLength = std::min(enter.size(), sizeof enterBytes);
  std::memcpy(enterBytes, enter.data(), enterLength);
  leaveLength = std::min(leave.size(), sizeof leaveBytes);
  std::memcpy(leaveBytes, leave.data(), leaveLength);
  // Raw: every byte as it comes, no echo, no signals from Ctrl+C or Ctrl+\ (they are keys of
  // the PC), no translation of CR.
  rawSettings = savedSettings;
  cfmakeraw(&rawSettings);
  rawSettings.c_cc[VMIN] = 0;
  rawSettings.c_cc[VTIME] = 0;
  settingsSaved = true;
  for (int signal : EndingSignals)
    Install(signal, OnEndingSignal);
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = -1;
  Install(SIGWINCH, OnResize);
  Install(SIGTSTP, OnStop);
  TakeOver();
  active_ = true;
}

TerminalSession::~TerminalSession() {
  Close();
}

void TerminalSession::Close() {
  Restore();
  active_ = false;
}

void TerminalSession::OnEnding(void (*hook)()) {
  endingHook = hook;
}

void TerminalSession::Suspend() {
  kill(0, SIGTSTP);
}

bool TerminalSession::WindowSize(int& columns, int& rows) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return false;
  columns = size.ws_col;
  rows = size.ws_row;
  return true;
}

bool TerminalSession::TakeRedraw() {
  char bytes[64];
  while (wakePipe[0] >= 0 && ::read(wakePipe[0], bytes, sizeof bytes) > 0) {
  }
  return redrawWanted.exchange(false);
}

int TerminalSession::WakeFd() {
  return wakePipe[0];
}

void TerminalSession::Write(const std::string& bytes) {
  WriteAll(bytes.data(), bytes.size());
}

}  // namespace terminal
