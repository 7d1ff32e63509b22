#include "platform/terminal/host_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/dos_calls.h"
#include "platform/emulated/dos_structures.h"
#include "platform/emulated/scanner_path.h"
#include "platform/pc.h"
#include "platform/pc_facts.h"
#include "platform/terminal/child_text_decoder.h"
#include "platform/terminal/mouse_report_filter.h"
#include "platform/terminal/pty_child.h"
#include "platform/terminal/run_folder.h"
#include "platform/terminal/terminal_input.h"
#include "platform/terminal/terminal_session.h"

namespace terminal {

namespace {

constexpr uint16_t StandardOutputHandle = 1;
// One DOS write moves at most a segment's worth less a paragraph.
constexpr uint32_t WriteLimitBytes = 0xFFF0;
constexpr size_t ReadChunkBytes = 4096;
constexpr uint8_t SignalExitCode = 255;
constexpr uint8_t NoFolderExitCode = 2;  // the scanners' own for a place that is not there
// How long what an ended child left in its pty may take to come: a writer it left behind must
// not keep the window up.
constexpr int LeftOutputMs = 200;
// Ctrl+\, the terminal's quit character: Ctrl+Break, which ends the scanner whatever signals it
// ignores.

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
    dos::WriteFile(StandardOutputHandle, buffer, uint16_t(part.size()));
  }
}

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

// What the input held that is not for the child.
struct KeptBack {
  bool ctrlBreak = false;
  bool suspend = false;
};

// Whether `passed` held `byte`, taken out of it.
bool TakeOut(std::string& passed, uint8_t byte) {
  return std::erase(passed, char(byte)) > 0;
}

// Forwards what the input holds to the child, without mouse reports; a Ctrl+Break or a Ctrl+Z
// among it is kept back and said in `kept`. False when the input has ended. Keys that do not fit
// into a full pty are dropped, as a full key buffer drops them.
bool ForwardInput(int input, int master, MouseReportFilter& keys, KeptBack& kept) {
  std::array<char, ReadChunkBytes> buffer;
  ssize_t got = read(input, buffer.data(), buffer.size());
  if (got < 0) return errno == EINTR || errno == EAGAIN;
  std::string passed =
      keys.Pass(std::string_view(buffer.data(), size_t(std::max<ssize_t>(got, 0))));
  kept.ctrlBreak = TakeOut(passed, CtrlBreakByte);
  kept.suspend = TakeOut(passed, SuspendByte);
  if (!passed.empty()) (void)!write(master, passed.data(), passed.size());
  return got > 0;
}

// Relays output and keys until the child has ended, whatever its pty does: a child that closes
// it and runs on is still waited for (drawing goes on), and once it has ended, what it left is
// taken for a bounded time and the rest of its group ended. Ctrl+Break ends the group: SIGTERM,
// then SIGKILL after the grace.
void Relay(PtyChild& child, int inputFd, uint16_t pspSegment, ChildTextDecoder& decoder,
           const HostProgram::Activity& activity) {
  enum Watched { Output, End, Input };
  pollfd watched[] = {{.fd = child.master(), .events = POLLIN, .revents = 0},
                      {.fd = child.endFd(), .events = POLLIN, .revents = 0},
                      {.fd = inputFd, .events = POLLIN, .revents = 0}};
  MouseReportFilter keys;
  std::optional<std::chrono::steady_clock::time_point> killAt;
  while (!child.Reaped()) {
    if (killAt && std::chrono::steady_clock::now() >= *killAt) child.SignalGroup(SIGKILL);
    int ready = poll(watched, std::size(watched), HostProgram::PollIntervalMs);
    if (ready < 0 && errno != EINTR) break;
    if (ready <= 0) {
      std::string quiet = keys.Flush();
      if (!quiet.empty()) (void)!write(child.master(), quiet.data(), quiet.size());
      if (activity) activity();
      continue;
    }
    KeptBack kept;
    if (watched[Input].revents != 0 && !ForwardInput(inputFd, child.master(), keys, kept)) {
      watched[Input].fd = -1;
    }
    if (kept.suspend) {
      // The job stops whole, the scanner with kelvorin, and goes on whole.
      child.StopGroup();
      TerminalSession::Suspend();
      child.SignalGroup(SIGCONT);
    }
    if (kept.ctrlBreak && !killAt) {
      child.SignalGroup(SIGTERM);
      killAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(PtyChild::GraceMs);
    }
    if (watched[Output].revents != 0 &&
        RelayChunk(child.master(), pspSegment, decoder, activity) == Read::Closed) {
      watched[Output].fd = -1;  // closed: only the child's end is waited for now
    }
  }
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(LeftOutputMs);
  while (watched[Output].fd >= 0 && std::chrono::steady_clock::now() < until) {
    pollfd output = watched[Output];
    if (poll(&output, 1, 10) <= 0) break;
    if (RelayChunk(child.master(), pspSegment, decoder, activity) != Read::Chunk) break;
  }
}

}  // namespace

HostProgram::HostProgram(std::string hostPath, WindowSize window, int inputFd, Activity activity,
                         const EightBitCharacters* eightBit, std::string runFolder)
    : hostPath_(std::move(hostPath)),
      window_(window),
      inputFd_(inputFd),
      activity_(std::move(activity)),
      eightBit_(eightBit),
      runFolder_(std::move(runFolder)) {}

void HostProgram::operator()(uint16_t pspSegment) const {
  std::vector<std::string> arguments = SplitCommandTail(CommandTailOf(pspSegment));
  uint8_t exitCode = NoFolderExitCode;
  std::string why;
  if (runFolder_.empty()) {
    exitCode = RunChild(pspSegment, std::move(arguments));
  } else if (RunFolder(runFolder_, why)) {
    exitCode = RunChild(pspSegment, WithRunFolder(std::move(arguments), runFolder_));
  } else {
    WriteThroughDos(pspSegment, "Folder not found: " + runFolder_ + " (" + why + ")\r\n");
  }
  dos::Exit(exitCode);
}

uint8_t HostProgram::RunChild(uint16_t pspSegment, std::vector<std::string> arguments) const {
  arguments.insert(arguments.begin(), hostPath_);
  PtyChild child(hostPath_, std::move(arguments), window_);
  if (child.error() != 0) {
    WriteThroughDos(pspSegment,
                    "Cannot run " + hostPath_ + ": " + std::strerror(child.error()) + "\r\n");
    return PtyChild::NotStartedExitCode;
  }
  ChildTextDecoder decoder(eightBit_);
  Relay(child, inputFd_, pspSegment, decoder, activity_);
  WriteThroughDos(pspSegment, decoder.Finish());
  child.EndGroup();
  return DosExitCode(child.Reaped().value_or(SIGKILL));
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
  machine.RegisterProgram(emulated::ScannerPath, std::move(program));
}

}  // namespace terminal
