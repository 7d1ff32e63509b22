/*
 * Runs a program in a forked child whose input and output are the replica end of a pseudo-terminal
 * and whose standard error is a pipe. Nothing reads in the background: terminal output gathers in
 * output_ only while WaitFor or ExitStatus calls Read. ExitStatus also reaps the child and takes
 * the settings that SettingsPutBack compares, so it has to come before that check.
 */
#include "tests/programs/kelvorin/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

extern char** environ;

namespace tty_test {

namespace {

using Clock = std::chrono::steady_clock;

// Inherited entries named in either list are left out before those of `set` are added, so an
// override never stands beside the old value: with TERM=a inherited and TERM=b set, only TERM=b
// remains.
std::vector<std::string> EnvironmentOf(const Environment& environment) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string text = *entry;
    std::string name = text.substr(0, text.find('='));
    bool dropped = false;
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

PtyProgram::PtyProgram(const std::string& program, const Environment& environment) {
  winsize size{};
  size.ws_col = 80;
  size.ws_row = 25;
  if (openpty(&master_, &replica_, nullptr, nullptr, &size) != 0) return;
  tcgetattr(replica_, &before_);
  int errorPipe[2];
  if (pipe(errorPipe) != 0) return;
  std::vector<std::string> entries = EnvironmentOf(environment);
  // These pointers lead into the strings of `entries`, which must stay unchanged until execve has
  // used them.
  std::vector<char*> envp;
  for (std::string& entry : entries)
    envp.push_back(entry.data());
  envp.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    // Only a session leader without a controlling terminal can take one, so this comes before
    // TIOCSCTTY.
    setsid();
    ioctl(replica_, TIOCSCTTY, 0);
    dup2(replica_, STDIN_FILENO);
    dup2(replica_, STDOUT_FILENO);
    dup2(errorPipe[1], STDERR_FILENO);
    close(master_);
    close(replica_);
    close(errorPipe[0]);
    close(errorPipe[1]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  // With the parent's copy of the write end closed, the pipe can reach its end once the child's
  // side is closed.
  close(errorPipe[1]);
  errors_ = errorPipe[0];
}

PtyProgram::~PtyProgram() {
  // A status already stored means the pid was reaped and may belong to another process by now.
  if (pid_ > 0 && status_ < 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  for (int fd : {master_, replica_, errors_})
    if (fd >= 0) close(fd);
}

void PtyProgram::Read(int timeoutMs) {
  pollfd in{master_, POLLIN, 0};
  if (poll(&in, 1, timeoutMs) <= 0 || !(in.revents & POLLIN)) return;
  char buffer[65536];
  ssize_t count = read(master_, buffer, sizeof buffer);
  if (count > 0) output_.append(buffer, size_t(count));
}

// Searches all output since the start, so bytes that came before the call count too.
bool PtyProgram::WaitFor(const std::string& bytes, int timeoutMs) {
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (output_.find(bytes) == std::string::npos) {
    if (Clock::now() >= until) return false;
    Read(20);
  }
  return true;
}

void PtyProgram::Send(const std::string& bytes) {
  ssize_t ignored = write(master_, bytes.data(), bytes.size());
  (void)ignored;
}

int PtyProgram::ExitStatus(int timeoutMs) {
  Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (status_ < 0 && pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // A death by signal is told as a shell does: SIGTERM, 15, gives 143.
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      break;
    }
    if (Clock::now() >= until) return -1;
    Read(20);
  }
  // What it wrote before it ended; the replica is still open here, so a read never sees EOF.
  for (int more = 0; more < 5; ++more)
    Read(10);
  tcgetattr(replica_, &after_);
  return status_;
}

std::string PtyProgram::Errors() {
  std::string text;
  char buffer[4096];
  pollfd in{errors_, POLLIN, 0};
  // Stops after 100 ms of silence or at the end of the pipe; what is read here is not returned
  // again.
  while (poll(&in, 1, 100) > 0 && (in.revents & POLLIN)) {
    ssize_t count = read(errors_, buffer, sizeof buffer);
    if (count <= 0) break;
    text.append(buffer, size_t(count));
  }
  return text;
}

bool PtyProgram::SettingsPutBack() const {
  return status_ >= 0 && SameSettings(before_, after_);
}

}  // namespace tty_test
