/*
 * Starts a program on a pseudo-terminal and lets the test type to it, read it and wait for its
 * end. The constructor forks a session leader, which forks the program; the program's pid comes
 * back through a pipe, and its end reaches the test as the leader's exit status. WaitFor, Collect
 * and ExitStatus all read through ReadSome, which appends to one output buffer, and WaitFor
 * searches that buffer from the last mark. The settings taken before the fork and in ExitStatus
 * are what SettingsPutBack compares.
 */
#include "tests/programs/kelvorin/pty_terminal.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string_view>

extern char** environ;

namespace tty_test {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, since poll takes a negative timeout as no limit. A remainder under 1 ms is cut
// to 0 and counts as expired.
int MsLeft(Clock::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
  return left.count() > 0 ? int(left.count()) : 0;
}

// The test's own environment with the demonstration scanner (kelvorin refuses to start without
// one), then `environment`'s changes.
std::vector<std::string> EnvironmentOf(const Environment& environment) {
  constexpr std::string_view Scanner = "KELVORIN_SCANNER";
  std::vector<std::string> entries;
  bool named = false;
  for (const std::string& name : environment.unset)
    named = named || name == Scanner;
  for (const std::string& set : environment.set)
    named = named || set.substr(0, set.find('=')) == Scanner;
  // The default goes in only when neither list names the variable, so a test that unsets it starts
  // the program with none at all.
  if (!named) entries.push_back(std::string(Scanner) + "=" + KELVORIN_MIRAVELT);
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    std::string name = text.substr(0, text.find('='));
    // An inherited value is dropped in every case, so the test's own environment cannot decide
    // which scanner runs.
    bool dropped = name == Scanner;
    for (const std::string& unset : environment.unset)
      dropped = dropped || unset == name;
    for (const std::string& set : environment.set)
      dropped = dropped || set.substr(0, set.find('=')) == name;
    if (!dropped) entries.push_back(text);
  }
  for (const std::string& set : environment.set)
    entries.push_back(set);
  return entries;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

}  // namespace

// The program runs as a job of a small session leader that stays, as under a shell with job
// control: in a process group of its own that has the terminal, and that is not orphaned, so
// that SIGTSTP stops it as it stops a program under a shell. The leader sends its pid up a pipe
// and ends with its status. Everything the child needs is made before the fork.
PtyTerminal::PtyTerminal(const std::string& program, const std::string& folder,
                         const Environment& environment, int columns, int rows) {
  winsize size = {};
  size.ws_col = uint16_t(columns);
  size.ws_row = uint16_t(rows);
  if (openpty(&master_, &replica_, nullptr, nullptr, &size) != 0) return;
  tcgetattr(replica_, &before_);
  int report[2] = {-1, -1};
  int errorPipe[2] = {-1, -1};
  if (pipe(report) != 0 || pipe(errorPipe) != 0) return;
  std::vector<std::string> entries = EnvironmentOf(environment);
  std::vector<char*> envp;
  for (std::string& entry : entries)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  leader_ = fork();
  if (leader_ == 0) {
    // TIOCSCTTY needs a session leader that has no controlling terminal yet, so setsid comes
    // first.
    setsid();
    ioctl(replica_, TIOCSCTTY, 0);
    dup2(replica_, STDIN_FILENO);
    dup2(replica_, STDOUT_FILENO);
    dup2(errorPipe[1], STDERR_FILENO);
    for (int fd : {master_, replica_, report[0], errorPipe[0], errorPipe[1]})
      close(fd);
    int go[2] = {-1, -1};
    if (pipe(go) != 0) _exit(127);
    pid_t job = fork();
    if (job == 0) {
      // The job's own copy of the write end must go first: its read ends only when every copy is
      // closed, which the leader does once the job has the terminal.
      close(go[1]);
      char byte = 0;
      (void)!read(go[0], &byte, 1);  // until the job has the terminal
      if (chdir(folder.c_str()) == 0) execve(program.c_str(), argv, envp.data());
      _exit(127);
    }
    setpgid(job, job);
    // Ignored only after the fork, so the job does not inherit it.
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, job);
    (void)!write(report[1], &job, sizeof job);
    close(go[1]);
    int status = 0;
    // Without WUNTRACED a stopped job is not reported, so the leader waits on through SIGTSTP and
    // SIGCONT.
    while (waitpid(job, &status, 0) == job && WIFSTOPPED(status)) {
    }
    // A job ended by SIGTERM (15) makes the leader exit with 143, which ExitStatus passes on
    // unchanged.
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  // With this copy open, the read below would wait for ever if the leader ended before sending a
  // pid.
  close(report[1]);
  close(errorPipe[1]);
  errors_ = errorPipe[0];
  if (leader_ > 0 && read(report[0], &pid_, sizeof pid_) != sizeof pid_) pid_ = -1;
  close(report[0]);
}

PtyTerminal::~PtyTerminal() {
  // A status already recorded means the leader has been reaped, and its pid may belong to another
  // process by now.
  if (leader_ > 0 && status_ < 0) {
    if (pid_ > 0) kill(pid_, SIGKILL);
    kill(leader_, SIGKILL);
    waitpid(leader_, nullptr, 0);
  }
  for (int fd : {master_, replica_, errors_})
    if (fd >= 0) close(fd);
}

bool PtyTerminal::Cooked() const {
  termios settings = {};
  return tcgetattr(master_, &settings) == 0 && (settings.c_lflag & ICANON) &&
         (settings.c_lflag & ECHO);
}

bool PtyTerminal::SettingsPutBack() const {
  return status_ >= 0 && SameSettings(before_, after_);
}

void PtyTerminal::Send(const std::string& bytes) {
  (void)!write(master_, bytes.data(), bytes.size());
}

bool PtyTerminal::ReadSome(int timeoutMs) {
  pollfd ready = {master_, POLLIN, 0};
  if (poll(&ready, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  ssize_t got = read(master_, buffer, sizeof buffer);
  if (got <= 0) return false;
  output_.append(buffer, size_t(got));
  return true;
}

bool PtyTerminal::WaitFor(const std::string& text, int timeoutMs) {
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Each pass searches again from the mark, so text split between two reads is still found.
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
  // A later call skips the wait and returns the recorded status; after a timeout nothing is
  // recorded, so the wait can be repeated.
  while (status_ < 0 && leader_ > 0) {
    int status = 0;
    if (waitpid(leader_, &status, WNOHANG) == leader_) {
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (MsLeft(until) == 0) return -1;
    ReadSome(20);  // keeps the terminal drained, so the program never blocks writing
  }
  // What it wrote before it ended.
  for (int more = 0; more < 5 && ReadSome(10);)
    ++more;
  tcgetattr(replica_, &after_);
  return status_;
}

std::string PtyTerminal::Errors() {
  std::string text;
  char buffer[4096];
  pollfd in{errors_, POLLIN, 0};
  // Stops after 100 ms of silence, or when poll reports only a hangup. What is read is consumed,
  // so a second call returns only newer text.
  while (poll(&in, 1, 100) > 0 && (in.revents & POLLIN)) {
    ssize_t count = read(errors_, buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, size_t(count));
  }
  return text;
}

}  // namespace tty_test
