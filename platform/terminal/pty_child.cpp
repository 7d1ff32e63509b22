/*
 * Runs a program under forkpty, whose process id then names the child, its process group and its
 * session alike. The constructor blocks on a close-on-exec pipe until exec has succeeded or its
 * errno has come through, and then makes the master non-blocking and opens the pidfd. Reaped
 * collects the wait status once and keeps it; EndGroup, which the destructor runs too, polls it
 * while the group dies. The group is also kept in a global atomic, so that a signal handler can
 * end it without the object.
 */
#include "platform/terminal/pty_child.h"

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <ctime>

#include "platform/terminal/stray_processes.h"

namespace terminal {

namespace {

// The group of the child that runs now, for the signal handlers.
std::atomic<pid_t> runningGroup{0};

constexpr int ExecReportFd = STDERR_FILENO + 1;
// SIGKILL cannot be ignored, but a stray may fork between the sweep that finds it and the kill.
constexpr int KillSweeps = 20;
constexpr int SweepPauseMs = 10;

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings)
    pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

void SleepMs(int ms) {
  timespec time = {ms / 1000, long(ms % 1000) * 1000000};
  while (nanosleep(&time, &time) != 0 && errno == EINTR) {
  }
}

// Signal 0 tests without sending anything. An unreaped zombie still counts as a member, so the
// leader has to be reaped before this can be true.
bool GroupGone(pid_t group) {
  return kill(-group, 0) != 0 && errno == ESRCH;
}

void KillEverything(pid_t session) {
  kill(-session, SIGKILL);
  for (int sweep = 0; sweep < KillSweeps && SignalStrays(session, SIGKILL) > 0; ++sweep)
    SleepMs(SweepPauseMs);
}

}  // namespace

extern "C" char** environ;

PtyChild::PtyChild(const std::string& path, std::vector<std::string> arguments, WindowSize window) {
  // Everything the child needs is made before the fork: after it, only system calls.
  std::vector<std::string> environment;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!std::string_view(*variable).starts_with("TERM=")) environment.emplace_back(*variable);
  }
  // The window draws what it gets as a DOS console, escape sequences included.
  environment.emplace_back("TERM=dumb");
  std::vector<char*> argv = PointersTo(arguments);
  std::vector<char*> envp = PointersTo(environment);
  winsize size = {.ws_row = window.rows, .ws_col = window.columns, .ws_xpixel = 0, .ws_ypixel = 0};
  BecomeSubreaper();
  int execReport[2] = {-1, -1};
  if (pipe2(execReport, O_CLOEXEC) != 0) {
    error_ = errno;
    return;
  }
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ == 0) Exec(path, argv.data(), envp.data(), execReport[1]);
  error_ = pid_ < 0 ? errno : 0;
  // With the parent's own writer left open, the read below would never see the end of the pipe.
  close(execReport[1]);
  if (pid_ > 0) {
    runningGroup = pid_;
    ssize_t got = 0;
    do {
      got = read(execReport[0], &error_, sizeof error_);
    } while (got < 0 && errno == EINTR);
    // A successful exec closes the pipe and the read gives 0 bytes; a failed one gives a whole
    // int, the child's errno.
    if (got != sizeof error_) error_ = 0;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK | O_CLOEXEC);
    endFd_ = int(syscall(SYS_pidfd_open, pid_, 0));
  }
  close(execReport[0]);
}

PtyChild::~PtyChild() {
  if (pid_ > 0) EndGroup();
  runningGroup = 0;
  if (endFd_ >= 0) close(endFd_);
  if (master_ >= 0) close(master_);
}

std::optional<int> PtyChild::Reaped() {
  // Once the child is reaped, its number may pass to another process, so it is not waited for
  // again.
  if (status_ || pid_ <= 0) return status_;
  int status = 0;
  pid_t reaped = 0;
  do {
    reaped = waitpid(pid_, &status, WNOHANG);
  } while (reaped < 0 && errno == EINTR);
  if (reaped == pid_) status_ = status;
  return status_;
}

void PtyChild::SignalGroup(int signal) const {
  if (pid_ <= 0) return;
  kill(-pid_, signal);
  kill(-pid_, SIGCONT);
}

void PtyChild::StopGroup() const {
  if (pid_ > 0) kill(-pid_, SIGSTOP);
}

void PtyChild::EndGroup() {
  SignalGroup(SIGHUP);
  SignalStrays(pid_, SIGHUP);
  for (int waited = 0; waited < GraceMs; waited += SweepPauseMs) {
    Reaped();
    if (status_ && GroupGone(pid_) && SignalStrays(pid_, 0) == 0) return;
    SleepMs(SweepPauseMs);
  }
  KillEverything(pid_);
  while (!Reaped() && waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  // The blocking wait above throws the status away. Read as a wait status, the bare signal number
  // means ended by SIGKILL, which DosExitCode turns into 255.
  if (!status_) status_ = SIGKILL;
}

void PtyChild::Exec(const std::string& path, char** argv, char** envp, int report) {
  sigset_t none;
  sigemptyset(&none);
  // The signal mask and ignored signals survive exec, so both are reset before it.
  sigprocmask(SIG_SETMASK, &none, nullptr);
  for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGHUP, SIGTERM})
    ::signal(signal, SIG_DFL);
  // The report pipe just above the standard handles, nothing else of the parent's.
  dup2(report, ExecReportFd);
  // A copy made by dup2 stays open across exec; without the flag the constructor would wait on a
  // program that had started well.
  fcntl(ExecReportFd, F_SETFD, FD_CLOEXEC);
  closefrom(ExecReportFd + 1);
  execve(path.c_str(), argv, envp);
  int error = errno;
  (void)!write(ExecReportFd, &error, sizeof error);
  _exit(NotStartedExitCode);
}

void EndRunningChildGroup() {
  pid_t group = runningGroup.load();
  if (group <= 0) return;
  kill(-group, SIGHUP);
  kill(-group, SIGCONT);
  SignalStrays(group, SIGHUP);
  // Slept in full, since the child is not reaped here and its zombie would keep the group in
  // being.
  SleepMs(PtyChild::GraceMs);
  KillEverything(group);
}

}  // namespace terminal
