#include "platform/terminal/stray_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

namespace terminal {

namespace {

// More than a scanner starts; beyond them, a later sweep gets the rest.
constexpr size_t MostProcesses = 4096;
// Enough for the deepest chain of parents that the table can hold to be followed.
constexpr int MostPasses = 64;

struct Process {
  pid_t pid = 0;
  pid_t parent = 0;
  pid_t session = 0;
  bool zombie = false;
  bool stray = false;
};

// The number at the start of `text`, moving past it and one blank.
long Number(const char*& text) {
  bool negative = *text == '-';
  if (negative) ++text;
  long value = 0;
  while (*text >= '0' && *text <= '9')
    value = value * 10 + (*text++ - '0');
  if (*text == ' ') ++text;
  return negative ? -value : value;
}

// /proc/PID/stat: "PID (NAME) STATE PPID PGRP SESSION ...", the name able to hold anything, so
// read from the last ")".
bool ReadProcess(pid_t pid, Process& process) {
  char path[32] = "/proc/";
  char* at = path + 6;
  char digits[16];
  int count = 0;
  for (pid_t rest = pid; rest > 0 && count < 15; rest /= 10)
    digits[count++] = char('0' + rest % 10);
  while (count > 0)
    *at++ = digits[--count];
  for (const char* tail = "/stat"; *tail != 0;)
    *at++ = *tail++;
  *at = 0;
  int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  char text[1024];
  ssize_t got = read(fd, text, sizeof text - 1);
  close(fd);
  if (got <= 0) return false;
  text[got] = 0;
  const char* close = nullptr;
  for (const char* c = text; *c != 0; ++c)
    if (*c == ')') close = c;
  if (close == nullptr || close[1] != ' ' || close[2] == 0) return false;
  const char* fields = close + 2;
  process.pid = pid;
  process.zombie = *fields == 'Z';
  fields += 2;
  process.parent = pid_t(Number(fields));
  Number(fields);  // the process group
  process.session = pid_t(Number(fields));
  return true;
}

// Every process in /proc, up to `capacity`.
size_t ReadProcesses(Process* processes, size_t capacity) {
  int fd = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  size_t count = 0;
  alignas(8) char buffer[4096];
  for (;;) {
    long got = syscall(SYS_getdents64, fd, buffer, sizeof buffer);
    if (got <= 0) break;
    for (long at = 0; at < got;) {
      // struct linux_dirent64: inode (8), offset (8), record length (2), type (1), name.
      uint16_t length = 0;
      __builtin_memcpy(&length, buffer + at + 16, sizeof length);
      const char* name = buffer + at + 19;
      at += length;
      const char* digits = name;
      long pid = Number(digits);
      if (pid <= 0 || *digits != 0 || count == capacity) continue;
      if (ReadProcess(pid_t(pid), processes[count])) ++count;
    }
  }
  close(fd);
  return count;
}

}  // namespace

void BecomeSubreaper() {
  prctl(PR_SET_CHILD_SUBREAPER, 1);
}

int SignalStrays(pid_t session, int signal) {
  static Process processes[MostProcesses];  // too large for a handler's stack
  size_t count = ReadProcesses(processes, MostProcesses);
  pid_t self = getpid();
  pid_t ownSession = getsid(0);
  for (size_t i = 0; i < count; ++i) {
    const Process& p = processes[i];
    processes[i].stray =
        p.pid != self && (p.session == session || (p.parent == self && p.session != ownSession));
  }
  // Below a stray is a stray, however many sessions down.
  for (int pass = 0, more = 1; more != 0 && pass < MostPasses; ++pass) {
    more = 0;
    for (size_t i = 0; i < count; ++i) {
      if (processes[i].stray) continue;
      for (size_t j = 0; j < count; ++j) {
        if (processes[j].stray && processes[j].pid == processes[i].parent) {
          processes[i].stray = true;
          ++more;
          break;
        }
      }
    }
  }
  int signalled = 0;
  for (size_t i = 0; i < count; ++i) {
    const Process& p = processes[i];
    if (!p.stray) continue;
    if (p.zombie) {
      // The child itself is its owner's to reap, for its exit status.
      if (p.parent == self && p.pid != session) waitpid(p.pid, nullptr, WNOHANG);
      continue;
    }
    kill(p.pid, signal);
    if (signal != 0) kill(p.pid, SIGCONT);
    ++signalled;
  }
  return signalled;
}

}  // namespace terminal
