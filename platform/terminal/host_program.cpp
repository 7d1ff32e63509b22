#include "platform/terminal/host_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/emulated/dos_structures.h"
#include "platform/emulated/stand_in_scanner.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "platform/terminal/child_text_decoder.h"
#include "platform/terminal/mouse_report_filter.h"

extern char** environ;

namespace terminal {

namespace {

constexpr uint16_t StandardOutputHandle = 1;
// One DOS write moves at most a segment's worth less a paragraph.
constexpr uint32_t WriteLimitBytes = 0xFFF0;
constexpr size_t ReadChunkBytes = 4096;
// A pty holds a few kilobytes: this many chunks take all that an ended child left in it.
constexpr int LeftChunks = 16;
constexpr uint8_t SignalExitCode = 255;
constexpr uint8_t NotStartedExitCode = 127;
constexpr std::string_view TermVariable = "TERM=";
constexpr char ChildTerm[] = "TERM=dumb";

void CallDos(pc::Regs regs) {
  pc::Interrupt(pc::DosServicesVector, regs);
}

std::string CommandTailOf(uint16_t pspSegment) {
  pc::FarPtr tail = pc::MakeFar(pspSegment, pc::PspCommandTail);
  std::string text(pc::PeekByte(tail), '\0');
  pc::CopyFromFar(tail + 1, text.data(), uint16_t(text.size()));
  return text;
}

// Writes `bytes` through 40h on handle 1 from the image area after the PSP, as many at a time
// as the block holds.
void WriteThroughDos(uint16_t pspSegment, std::string_view bytes) {
  uint16_t image = uint16_t(pspSegment + pc::PspParagraphs);
  uint16_t memoryTop = pc::PeekWord(pc::MakeFar(pspSegment, pc::PspMemoryTop));
  uint32_t partBytes = std::min(uint32_t(memoryTop - image) * 16, WriteLimitBytes);
  pc::FarPtr buffer = pc::MakeFar(image, 0);
  for (size_t at = 0; at < bytes.size(); at += partBytes) {
    std::string_view part = bytes.substr(at, partBytes);
    pc::CopyToFar(part.data(), buffer, uint16_t(part.size()));
    CallDos({.ax = 0x4000,
             .bx = StandardOutputHandle,
             .cx = uint16_t(part.size()),
             .dx = buffer.offset,
             .ds = buffer.segment});
  }
}

std::vector<char*> PointersTo(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& s : strings)
    pointers.push_back(s.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> ChildEnvironment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (!std::string_view(*variable).starts_with(TermVariable)) variables.emplace_back(*variable);
  }
  variables.emplace_back(ChildTerm);
  return variables;
}

// The child on its pty, killed and reaped if it is left running when the program is unwound.
// The constructor returns once the child has exec'd, so that its pty is its controlling terminal
// before any key reaches it, or has failed to: a close-on-exec pipe carries exec's errno back.
class PtyChild {
 public:
  PtyChild(const std::string& path, std::vector<std::string> arguments, WindowSize window) {
    // Everything the child needs is made before the fork: after it, only system calls.
    std::vector<std::string> environment = ChildEnvironment();
    std::vector<char*> argv = PointersTo(arguments);
    std::vector<char*> envp = PointersTo(environment);
    winsize size = {
        .ws_row = window.rows, .ws_col = window.columns, .ws_xpixel = 0, .ws_ypixel = 0};
    int execReport[2] = {-1, -1};
    if (pipe2(execReport, O_CLOEXEC) != 0) {
      error_ = errno;
      return;
    }
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) Exec(path, argv.data(), envp.data(), execReport[1]);
    error_ = pid_ < 0 ? errno : 0;
    close(execReport[1]);
    if (pid_ > 0) {
      ssize_t got = 0;
      do {
        got = read(execReport[0], &error_, sizeof error_);
      } while (got < 0 && errno == EINTR);
      if (got != sizeof error_) error_ = 0;
      fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    close(execReport[0]);
  }
  ~PtyChild() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      Reap(0);
    }
    if (master_ >= 0) close(master_);
  }
  PtyChild(const PtyChild&) = delete;
  PtyChild& operator=(const PtyChild&) = delete;

  // 0 once the child runs, else why it does not.
  int error() const { return error_; }
  int master() const { return master_; }

  // The wait status once the child has ended; with WNOHANG, none while it runs.
  std::optional<int> Reap(int options) {
    int status = 0;
    pid_t reaped = 0;
    do {
      reaped = waitpid(pid_, &status, options);
    } while (reaped < 0 && errno == EINTR);
    if (reaped == pid_) status_ = status;
    return status_;
  }

 private:
  [[noreturn]] static void Exec(const std::string& path, char** argv, char** envp, int report) {
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int signal : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP})
      ::signal(signal, SIG_DFL);
    // The report pipe just above the standard handles, nothing else of the parent's.
    dup2(report, ExecReportFd);
    fcntl(ExecReportFd, F_SETFD, FD_CLOEXEC);
    closefrom(ExecReportFd + 1);
    execve(path.c_str(), argv, envp);
    int error = errno;
    (void)!write(ExecReportFd, &error, sizeof error);
    _exit(NotStartedExitCode);
  }

  static constexpr int ExecReportFd = STDERR_FILENO + 1;
  pid_t pid_ = -1;
  int master_ = -1;
  int error_ = 0;
  std::optional<int> status_;
};

enum class Read { Chunk, Nothing, Closed };

// Sends one chunk of the child's output through DOS, in code page 866: one at a time, so that a
// child that floods its output still gets the keys typed meanwhile.
Read RelayChunk(int master, uint16_t pspSegment, ChildTextDecoder& decoder,
                const HostProgram::Activity& activity) {
  std::array<char, ReadChunkBytes> buffer;
  ssize_t got = 0;
  do {
    got = read(master, buffer.data(), buffer.size());
  } while (got < 0 && errno == EINTR);
  // EAGAIN: nothing for now; EOF or EIO: every holder of the slave has closed it.
  if (got <= 0) return got < 0 && errno == EAGAIN ? Read::Nothing : Read::Closed;
  WriteThroughDos(pspSegment, decoder.Decode(std::string_view(buffer.data(), size_t(got))));
  if (activity) activity();
  return Read::Chunk;
}

// Forwards what the input holds to the child, without mouse reports; false when the input has
// ended. Keys that do not fit into a full pty are dropped, as a full key buffer drops them.
bool ForwardInput(int input, int master, MouseReportFilter& keys) {
  std::array<char, ReadChunkBytes> buffer;
  ssize_t got = read(input, buffer.data(), buffer.size());
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  std::string passed =
      keys.Pass(std::string_view(buffer.data(), size_t(std::max<ssize_t>(got, 0))));
  if (!passed.empty()) (void)!write(master, passed.data(), passed.size());
  return got > 0;
}

// Relays output and keys until the child has ended and its pty is closed, or until it has
// ended and what it left has been taken while something it started still holds the pty.
void Relay(PtyChild& child, int inputFd, uint16_t pspSegment, ChildTextDecoder& decoder,
           const HostProgram::Activity& activity) {
  pollfd watched[] = {{.fd = child.master(), .events = POLLIN, .revents = 0},
                      {.fd = inputFd, .events = POLLIN, .revents = 0}};
  nfds_t watchedCount = inputFd >= 0 ? 2 : 1;
  MouseReportFilter keys;
  while (true) {
    int ready = poll(watched, watchedCount, HostProgram::PollIntervalMs);
    if (ready < 0 && errno != EINTR) return;
    if (ready <= 0) {
      std::string quiet = keys.Flush();
      if (!quiet.empty()) (void)!write(child.master(), quiet.data(), quiet.size());
      if (activity) activity();
      if (child.Reap(WNOHANG)) {
        for (int chunk = 0; chunk < LeftChunks; ++chunk) {
          if (RelayChunk(child.master(), pspSegment, decoder, activity) != Read::Chunk) break;
        }
        return;
      }
      continue;
    }
    if (watchedCount == 2 && watched[1].revents != 0 &&
        !ForwardInput(inputFd, child.master(), keys))
      watchedCount = 1;
    if (watched[0].revents != 0 &&
        RelayChunk(child.master(), pspSegment, decoder, activity) == Read::Closed)
      return;
  }
}

}  // namespace

HostProgram::HostProgram(std::string hostPath, WindowSize window, int inputFd, Activity activity)
    : hostPath_(std::move(hostPath)),
      window_(window),
      inputFd_(inputFd),
      activity_(std::move(activity)) {}

void HostProgram::operator()(uint16_t pspSegment) const {
  std::vector<std::string> arguments = SplitCommandTail(CommandTailOf(pspSegment));
  arguments.insert(arguments.begin(), hostPath_);
  uint8_t exitCode = NotStartedExitCode;
  {
    PtyChild child(hostPath_, std::move(arguments), window_);
    if (child.error() != 0) {
      WriteThroughDos(pspSegment,
                      "Cannot run " + hostPath_ + ": " + std::strerror(child.error()) + "\r\n");
    } else {
      ChildTextDecoder decoder;
      Relay(child, inputFd_, pspSegment, decoder, activity_);
      WriteThroughDos(pspSegment, decoder.Finish());
      exitCode = DosExitCode(*child.Reap(0));
    }
  }
  CallDos({.ax = uint16_t(0x4C00 | exitCode)});
}

std::vector<std::string> SplitCommandTail(std::string_view tail) {
  std::vector<std::string> words;
  size_t at = 0;
  while ((at = tail.find_first_not_of(" \t", at)) != std::string_view::npos) {
    size_t end = std::min(tail.find_first_of(" \t", at), tail.size());
    words.emplace_back(tail.substr(at, end - at));
    at = end;
  }
  return words;
}

uint8_t DosExitCode(int waitStatus) {
  return WIFEXITED(waitStatus) ? uint8_t(WEXITSTATUS(waitStatus)) : SignalExitCode;
}

void RegisterScanner(emulated::Machine& machine, emulated::ProgramEntry program) {
  machine.RegisterProgram(emulated::StandInScanner::Path, std::move(program));
}

}  // namespace terminal
