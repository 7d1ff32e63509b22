// A host executable as a program on the emulated DOS's drive (program_registry.h): the scanner of
// the terminal program. Entered with its PSP segment, it runs the executable on a pseudo-terminal
// of the window's size, with the DOS command tail split on blanks and tabs into its arguments (no
// shell: quotes and wildcards reach it as typed), and the run's folder put in for the place it
// stands for (run_folder.h). What the child writes goes, a chunk at a time,
// into the program's image area after its PSP and out through INT 21h 40h on handle 1, so that
// the shell's output hook draws it; bytes from the input descriptor go to the child's terminal as
// they come (mouse reports left out), so Ctrl+C reaches it as SIGINT through the pty's line
// discipline, and Ctrl+\ (Ctrl+Break) ends its whole process group: SIGTERM, then SIGKILL.
//
// The pty keeps the kernel's line discipline: a lone LF from the child arrives as CR LF, as a
// POSIX program expects of a terminal; every other byte arrives unchanged. The child sees
// TERM=dumb, since the window draws what it gets as a DOS console, escape sequences included.
//
// When the child has ended (whatever its pty does), what it left in the pty is taken for a
// bounded time and whatever it left running in its group is ended (SIGHUP, then SIGKILL); the
// program then ends through INT 21h 4Ch with the child's exit status;
// a child ended by a signal gives 255, as a DOS program broken with Ctrl+Break does, and one that
// could not be started writes "Cannot run PATH: REASON" and gives 127. When the run's folder is
// gone (a stick pulled out), the child is not started: the scanner would read its path as
// switches and check the current folder instead. "Folder not found: FOLDER" and 2 say so.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/emulated/machine.h"
#include "platform/terminal/pty_child.h"
#include "platform/terminal/terminal_charset.h"

namespace terminal {

class HostProgram {
 public:
  // Called after each chunk of output has gone through DOS and whenever the child has been
  // quiet for a poll interval: where the terminal draws its frame and moves its clock.
  using Activity = std::function<void()>;

  static constexpr int PollIntervalMs = 50;

  // `inputFd` is the real terminal's input, or -1 for none; it is only read, never closed.
  // `eightBit`: the locale's 8-bit charset that the child writes (see ChildTextDecoder), null
  // for UTF-8; it must outlive the program. `runFolder`: the absolute folder of `kelvorin
  // FOLDER`, or empty.
  HostProgram(std::string hostPath, WindowSize window, int inputFd = -1, Activity activity = {},
              const EightBitCharacters* eightBit = nullptr, std::string runFolder = {});

  // The registry's entry (emulated::ProgramEntry).
  void operator()(uint16_t pspSegment) const;

 private:
  // Runs the child with `arguments` to its end, its output through DOS; its DOS exit code.
  uint8_t RunChild(uint16_t pspSegment, std::vector<std::string> arguments) const;

  std::string hostPath_;
  WindowSize window_;
  int inputFd_ = -1;
  Activity activity_;
  const EightBitCharacters* eightBit_ = nullptr;
  std::string runFolder_;
};

// The words of a command tail between blanks and tabs, nothing else interpreted.
std::vector<std::string> SplitCommandTail(std::string_view tail);

// The exit code that DOS reports for a child that ended with `waitStatus` (waitpid's).
uint8_t DosExitCode(int waitStatus);

// Puts `program` (a HostProgram, or an entry around one) on the drive as C:\MIRAVELT.EXE, in
// place of whatever was there.
void RegisterScanner(emulated::Machine& machine, emulated::ProgramEntry program);

}  // namespace terminal
