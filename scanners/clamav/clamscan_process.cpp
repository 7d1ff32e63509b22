/*
 * Finds the clamscan program, checks a signature folder for entries that would block a reader, and
 * runs clamscan as a child process while handing its output on line by line. A run uses two pipes:
 * one carries the child's output, the other only the errno of a failed start. After the fork the
 * parent first learns from the second pipe whether execv worked, then polls the output together
 * with the child's exit. The child is reaped last, because its process group is killed by a number
 * that must still belong to it.
 */
#include "scanners/clamav/clamscan_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "scanners/common/shown_text.h"

namespace clamav {

namespace {

constexpr std::string_view ProgramVariable = "KELVORIN_CLAMSCAN";
constexpr std::string_view ProgramName = "clamscan";
// What the C library's execvp searches when PATH is not set.
constexpr std::string_view DefaultPath = "/bin:/usr/bin";
constexpr const char* DefaultDatabase = "/var/lib/clamav";
// Without a pidfd, how often the end of clamscan is looked for.
constexpr int ExitPollMs = 100;

const char* KindOf(mode_t mode) {
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a file";
}

std::string Refused(const std::string& path, mode_t mode) {
  return "The ClamAV signatures cannot be loaded: " + scanner::Printable(path) + " is " +
         KindOf(mode) + ", not a file or folder";
}

long long NowMs() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// WNOWAIT leaves the child unreaped, so its pid stays taken and RunClamscan can still collect the
// status with waitpid. With WNOHANG, waitid also returns 0 when nothing has ended; si_pid is then
// still 0, which is why it is compared.
bool HasExited(pid_t pid) {
  siginfo_t info = {};
  return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

bool IsProgram(const std::string& path) {
  struct stat status = {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         access(path.c_str(), X_OK) == 0;
}

// The child's side, between fork and execv: only async-signal-safe calls. A failure to start is
// sent back as its errno through `report`, which execv closes on success.
[[noreturn]] void StartChild(const std::vector<char*>& argv, int output, int inherited,
                             int report) {
  // clamscan loading a large database says nothing for many seconds; if the scanner dies
  // meanwhile, it must not go on alone.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // A group of its own, so that whatever it starts is ended with it.
  setpgid(0, 0);
  // The close-on-exec flag stays with this descriptor only: the copies that dup2 makes on 0, 1 and
  // 2 do not carry it and so survive execv.
  int input = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (input < 0 || dup2(input, STDIN_FILENO) < 0 || dup2(output, STDOUT_FILENO) < 0 ||
      dup2(output, STDERR_FILENO) < 0) {
    int error = errno;
    [[maybe_unused]] ssize_t sent = write(report, &error, sizeof error);
    _exit(127);
  }
  // Every other descriptor opened close-on-exec vanishes at execv; this one must lose the flag, or
  // the child could not open the list by its number.
  int flags = fcntl(inherited, F_GETFD);
  if (flags >= 0) fcntl(inherited, F_SETFD, flags & ~FD_CLOEXEC);
  // An ignored signal stays ignored across execv, so the default is restored for the new program.
  signal(SIGPIPE, SIG_DFL);
  execv(argv[0], argv.data());
  int error = errno;
  [[maybe_unused]] ssize_t sent = write(report, &error, sizeof error);
  _exit(127);
}

}  // namespace

std::optional<std::string> UnsafeSignatures(const std::optional<std::string>& database) {
  std::string folder = database.value_or(DefaultDatabase);
  struct stat status = {};
  // What clamscan opens, links followed as it follows them.
  if (stat(folder.c_str(), &status) != 0 || S_ISREG(status.st_mode)) return std::nullopt;
  if (!S_ISDIR(status.st_mode)) return Refused(folder, status.st_mode);
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return std::nullopt;
  std::optional<std::string> why;
  while (const dirent* entry = readdir(listing)) {
    // Flags of 0 make fstatat follow links, so a link to a FIFO is refused like the FIFO itself.
    // An entry that cannot be looked at is passed over.
    if (fstatat(dirfd(listing), entry->d_name, &status, 0) != 0) continue;
    if (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) continue;
    why = Refused(folder + "/" + entry->d_name, status.st_mode);
    break;
  }
  closedir(listing);
  return why;
}

std::optional<std::string> FindClamscan() {
  // getenv needs a terminated string; data() gives one here because the view covers a whole
  // literal. A variable that is set but names no program ends the search without a look at PATH.
  if (const char* named = std::getenv(ProgramVariable.data()); named != nullptr && *named != 0) {
    if (IsProgram(named)) return std::string(named);
    return std::nullopt;
  }
  const char* path = std::getenv("PATH");
  std::string_view folders = path != nullptr ? path : DefaultPath;
  // With PATH "/a::/b" the candidates are "/a/clamscan", "./clamscan" and "/b/clamscan". A
  // trailing colon leaves an empty rest, which is tried as the current folder before the loop
  // ends.
  for (;;) {
    size_t end = std::min(folders.find(':'), folders.size());
    std::string folder(folders.substr(0, end));
    // An empty entry of PATH is the current folder.
    std::string candidate = (folder.empty() ? "." : folder) + "/" + std::string(ProgramName);
    if (IsProgram(candidate)) return candidate;
    if (end == folders.size()) return std::nullopt;
    folders.remove_prefix(end + 1);
  }
}

ClamscanEnd RunClamscan(const std::string& program, const std::vector<std::string>& arguments,
                        int inherited, const std::function<void(std::string_view)>& line) {
  ClamscanEnd end;
  // The argument vector is built before the fork, since the child may not allocate memory. Its
  // pointers lead into `words`, which must not change from here on.
  std::vector<std::string> words = arguments;
  words.insert(words.begin(), program);
  std::vector<char*> argv;
  for (std::string& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);

  int output[2], report[2];
  if (pipe2(output, O_CLOEXEC) != 0) {
    end.error = std::strerror(errno);
    return end;
  }
  if (pipe2(report, O_CLOEXEC) != 0) {
    end.error = std::strerror(errno);
    close(output[0]);
    close(output[1]);
    return end;
  }
  pid_t pid = fork();
  if (pid == 0) StartChild(argv, output[1], inherited, report[1]);
  // The close calls below may overwrite errno, so fork's value is kept first.
  int forkError = errno;
  // The parent must give up its own write ends: while it held them, neither pipe would ever report
  // its end, and the read on `report` would wait forever.
  close(output[1]);
  close(report[1]);
  if (pid < 0) {
    close(output[0]);
    close(report[0]);
    end.error = std::strerror(forkError);
    return end;
  }
  int childError = 0;
  ssize_t got;
  while ((got = read(report[0], &childError, sizeof childError)) < 0 && errno == EINTR) {
  }
  close(report[0]);
  // Reading 0 bytes means that execv closed the pipe, so the program runs; otherwise the child's
  // errno has arrived. Even then the code goes on, so that the child is reaped below.
  end.started = got == 0;
  if (!end.started) end.error = std::strerror(childError);

  // Becomes readable when the child exits, which lets poll wait without a timeout. Where the call
  // fails, the result is negative, poll skips it, and the timeout of ExitPollMs takes over.
  int exitFd = int(syscall(SYS_pidfd_open, pid, 0));
  std::string pending;
  char buffer[4096];
  long long drainUntil = -1;  // once it has exited
  for (;;) {
    bool exited = drainUntil >= 0;
    // Once the exit is seen, only the rest of the drain time is waited: with drainUntil at 10500
    // and the clock at 10200, 300 ms.
    int timeout = exited ? int(std::max(0LL, drainUntil - NowMs())) : exitFd < 0 ? ExitPollMs : -1;
    // The exit descriptor stays readable after the exit and would make each poll return at once,
    // so it is dropped while draining.
    pollfd watched[] = {{output[0], POLLIN, 0}, {exited ? -1 : exitFd, POLLIN, 0}};
    if (poll(watched, 2, timeout) < 0 && errno != EINTR) break;
    if (watched[0].revents != 0) {
      ssize_t read = ::read(output[0], buffer, sizeof buffer);
      if (read < 0 && errno == EINTR) continue;
      // 0 means that no process holds the write end any more.
      if (read <= 0) break;
      pending.append(buffer, size_t(read));
      // Only complete lines are handed on. If one read ends in "./a: O" and the next brings "K"
      // and a line end, the first part waits in `pending` and the line arrives whole.
      size_t start = 0;
      for (size_t at; (at = pending.find('\n', start)) != std::string::npos; start = at + 1)
        line(std::string_view(pending).substr(start, at - start));
      pending.erase(0, start);
    }
    if (!exited && HasExited(pid)) drainUntil = NowMs() + DrainMs;
    // Checked even when output keeps coming, so a process that goes on writing cannot extend the
    // drain.
    if (drainUntil >= 0 && NowMs() >= drainUntil) break;
  }
  // The last line may lack its line end.
  if (!pending.empty()) line(pending);
  close(output[0]);
  if (exitFd >= 0) close(exitFd);
  // Before clamscan is reaped, so that its group's number is still its own.
  kill(-pid, SIGKILL);

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  end.exited = WIFEXITED(status);
  end.status = end.exited ? WEXITSTATUS(status) : 0;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

}  // namespace clamav
