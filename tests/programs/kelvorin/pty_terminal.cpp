#include "tests/programs/kelvorin/pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace tty_test {

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

}  // namespace

// The program runs as a job of a small session leader that stays, as under a shell with job
// control: in a process group of its own that has the terminal, and that is not orphaned, so
// that SIGTSTP stops it as it stops a program under a shell. The leader sends its pid up a pipe
// and ends with its status.
PtyTerminal::PtyTerminal(const std::string& program, const std::string& folder,
                         const std::vector<std::string>& env, int columns, int rows) {
  winsize size = {};
  size.ws_col = uint16_t(columns);
  size.ws_row = uint16_t(rows);
  int report[2] = {-1, -1};
  if (pipe(report) != 0) return;
  leader_ = forkpty(&master_, nullptr, nullptr, &size);
  if (leader_ == 0) {
    close(report[0]);
    int go[2] = {-1, -1};
    if (pipe(go) != 0) _exit(127);
    pid_t job = fork();
    if (job == 0) {
      close(go[1]);
      char byte = 0;
      (void)!read(go[0], &byte, 1);  // until the job has the terminal
      for (const std::string& variable : env)
        putenv(const_cast<char*>(variable.c_str()));
      if (chdir(folder.c_str()) == 0) execl(program.c_str(), program.c_str(), nullptr);
      _exit(127);
    }
    setpgid(job, job);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, job);
    (void)!write(report[1], &job, sizeof job);
    close(go[1]);
    int status = 0;
    while (waitpid(job, &status, 0) == job && WIFSTOPPED(status)) {
    }
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  close(report[1]);
  if (leader_ > 0 && read(report[0], &pid_, sizeof pid_) != sizeof pid_) pid_ = -1;
  close(report[0]);
}

PtyTerminal::~PtyTerminal() {
  if (leader_ > 0 && status_ < 0) {
    if (pid_ > 0) kill(pid_, SIGKILL);
    kill(leader_, SIGKILL);
    waitpid(leader_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

bool PtyTerminal::Cooked() const {
  termios settings = {};
  return tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ICANON) &&
         (settings.c_lflag & ECHO);
}

void PtyTerminal::Write(const std::string& bytes) {
  (void)!write(master_, bytes.data(), bytes.size());
}

bool PtyTerminal::ReadSome(int timeoutMs) {
  pollfd ready = {master_, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return false;
  char buffer[4096];
  ssize_t got = read(master_, buffer, sizeof buffer);
  if (got <= 0) return false;
  output_.append(buffer, size_t(got));
  return true;
}

bool PtyTerminal::WaitFor(const std::string& text, int timeoutMs) {
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (output_.find(text, mark_) == std::string::npos) {
    if (MsLeft(until) == 0) return false;
    ReadSome(MsLeft(until));
  }
  return true;
}

void PtyTerminal::Collect(int ms) {
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
  while (MsLeft(until) > 0)
    ReadSome(MsLeft(until));
}

int PtyTerminal::ExitStatus(int timeoutMs) {
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (status_ < 0) {
    int status = 0;
    if (waitpid(leader_, &status, WNOHANG) == leader_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (MsLeft(until) == 0) return -1;
    ReadSome(20);  // keeps the terminal drained, so the program never blocks writing
  }
  return status_;
}

}  // namespace tty_test
